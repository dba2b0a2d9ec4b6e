/*
 * Keeps the tool's operator messages as a constant table of number, picture, buttons, preselected
 * button and text, and turns one number into the request a message box is made from. The lookup is
 * the shared gfnCatalogueRequest, which gets the table, the number and a callback for text
 * composed at run time. The two separators and the not-Japanese message come in as shared entries
 * from the core's locale messages. Entries with mbdSecond, such as the row deletion 1 and the
 * address mismatch 20019, preselect the second button, so a hasty Enter does not confirm them.
 */
#include "qztool/shell/mdlQzMsg.h"

#include "core/LocaleMessages.h"
#include "core/MsgCatalogue.h"

namespace {

// CR alone and CR LF both break a line; each text keeps the break it was written with.
const CatalogueEntry catalogue[] = {
    {1, mbiQuestion, mbbYesNo, mbdSecond, "選択行を削除しますか？"},
    {5, mbiQuestion, mbbYesNo, mbdFirst, "上書きしますか？"},
    {28, mbiQuestion, mbbYesNo, mbdFirst, "登録がありません。\r印刷を続けますか？"},
    {31, mbiExclamation, mbbOk, mbdFirst, "プリンタ出力中にエラーが発生しました。\r印刷を中止します。"},
    {58, mbiCritical, mbbOk, mbdFirst, "作成先のドライブを指定してください。"},
    {59, mbiExclamation, mbbOk, mbdFirst, "ＱＺ設定データ作成中にエラーが発生しました。"},
    {60, mbiInformation, mbbOk, mbdFirst, "データを作成しました。\rＱＶＲ－Ｘ７４０本体に読み込ませてください。"},
    {61, mbiExclamation, mbbOk, mbdFirst, "このメディアで使用できる領域が少ないため空容量が足りません。\r別のメディアを使用してください。"},
    {64, mbiQuestion, mbbYesNo, mbdFirst, "メディアが準備されていないか、フォーマットされていません。\r\n今すぐフォーマットしますか？"},
    // キャンセル lets the operator out of a medium that cannot be freed: the make ends.
    {65, mbiCritical, mbbOkCancel, mbdFirst, "このメディアは、書き込みプロテクトされています。\r書き込みプロテクトを解除して、「ＯＫ」ボタンをクリックしてください。"},
    {80, mbiInformation, mbbOk, mbdFirst, "作成したＱＺ設定データの転送が終了しました。"},
    {81, mbiExclamation, mbbOk, mbdFirst, "転送を中断しました。"},
    {82, mbiCritical, mbbOk, mbdFirst, "転送中にエラーが発生しました。"},
    {83, mbiCritical, mbbOk, mbdFirst, "本体にスケジュールが登録されていません。"},
    {85, mbiCritical, mbbOk, mbdFirst, "本体のソフトウェアバージョンが違います。"},
    {86, mbiExclamation, mbbOk, mbdFirst, "本体から通信が切断されました。"},
    {92, mbiCritical, mbbOk, mbdFirst, "指定されたフォルダは使用できません。\r\nアクセス権限が無い可能性があります。"},
    {93, mbiExclamation, mbbOk, mbdFirst, "指定されたフォルダは読み取り専用になっています。"},
    {94, mbiCritical, mbbOk, mbdFirst, "本体への同時接続数を超えるため接続できません。"},
    {95, mbiCritical, mbbOk, mbdFirst, "本体が操作中のため、接続できません。"},
    {97, mbiQuestion, mbbYesNo, mbdFirst, "現在の放送をキャンセルします。"},
    {98, mbiQuestion, mbbYesNo, mbdFirst, "手動放送をキャンセルします。"},
    {99, mbiQuestion, mbbYesNo, mbdFirst, "リモート放送をキャンセルします。"},
    {100, mbiExclamation, mbbOk, mbdFirst, nullptr},
    {101, mbiCritical, mbbOk, mbdFirst, "このアプリケーションはすでに起動しています。"},
    {102, mbiQuestion, mbbYesNo, mbdFirst, "デバッグモードです。\rデバッグモードを解除しますか？"},
    kMsgDateSeparatorEntry,
    kMsgTimeSeparatorEntry,
    {110, mbiInformation, mbbOk, mbdFirst, "接続成功しました。"},
    {117, mbiCritical, mbbOk, mbdFirst, "プリンタを選択してください。"},
    {118, mbiExclamation, mbbOk, mbdFirst, "このコンピュータで使用できるプリンタがありません。\r印刷するには、プリンタが必要です。"},
    {119, mbiQuestion, mbbYesNo, mbdFirst, "余白欄の設定を保存しますか？\r保存すると次回起動から初期値が変更されます。"},
    {120, mbiInformation, mbbOk, mbdFirst, "印刷が終了しました。"},
    {134, mbiExclamation, mbbOk, mbdFirst, "日課パターン放送中のため、動作モードの変更ができません。"},
    {135, mbiExclamation, mbbOk, mbdFirst, "本体で手動放送中のため、動作モードの変更ができません。"},
    {136, mbiExclamation, mbbOk, mbdFirst, "リモート放送中のため、動作モードの変更ができません。"},
    {142, mbiQuestion, mbbYesNo, mbdFirst, "自動放送を解除しますか？"},
    {153, mbiQuestion, mbbYesNo, mbdFirst, "ＬＡＮ手動放送をキャンセルします。"},
    {156, mbiQuestion, mbbYesNo, mbdFirst, "ＱＺ設定データを作成し、本体に書き込みます。"},
    {158, mbiCritical, mbbOk, mbdFirst, "録音の無いチャンネルがあります。\r\n『データ書込』画面で確認してください。"},
    {159, mbiCritical, mbbOk, mbdFirst, "スケジュールが期間外です。スケジュールを更新してください。"},
    {160, mbiInformation, mbbOk, mbdFirst, "データを作成しました。"},
    kMsgNotJapaneseEntry,
    {162, mbiCritical, mbbOk, mbdFirst, "指定されたドライブは存在しません。"},
    {164, mbiExclamation, mbbOk, mbdFirst, "別のパソコンからＱＺ設定データが参照されたため、書き込みに失敗しました。"},
    {165, mbiInformation, mbbOkCancel, mbdFirst, "ＱＺ設定データ作成中は作成先ドライブを取り外さないでください。"},
    {20011, mbiExclamation, mbbOk, mbdFirst, "ＩＰアドレスが不正です。"},
    {20012, mbiExclamation, mbbOk, mbdFirst, "サブネットマスクが不正です。"},
    {20013, mbiExclamation, mbbOk, mbdFirst, "リモート番号が設定されていません。"},
    {20014, mbiExclamation, mbbOk, mbdFirst, "すでに登録されているＩＰアドレスです。"},
    {20015, mbiExclamation, mbbOk, mbdFirst, "本体に設定されているＩＰアドレスです。"},
    {20016, mbiExclamation, mbbOk, mbdFirst, "登録がありません。"},
    {20018, mbiQuestion, mbbYesNo, mbdFirst, "状態表示を全て消去しますか？"},
    {20019, mbiQuestion, mbbYesNo, mbdSecond, "ネットワーク設定と違うＩＰアドレスが設定されています。\r\nよろしいですか？"},
    {20020, mbiExclamation, mbbOk, mbdFirst, "登録用のアドレスなので設定できません｡"},
    {20021, mbiQuestion, mbbYesNo, mbdFirst, "編集した内容のＱＺ設定データは作成されていません。\r\n編集を破棄して画面を閉じますか？"},
    {20022, mbiQuestion, mbbYesNo, mbdFirst, "編集した内容のＱＺ設定データは転送されていません。\r\n編集を破棄して画面を閉じますか？"},
};
} // namespace

// Builds the request and returns it; nothing is shown here. The error matters for number 100
// alone, whose table text is null. The lambda holds it by reference, and the default argument is
// evaluated in the caller and may be a temporary, so the text has to be composed during this call
// and the lambda must not be kept for later use.
MsgBoxRequest gfnQzMsgRequest(int number, const ErrorInfo &handling)
{
    // The one composed text: the error being handled.
    return gfnCatalogueRequest(catalogue, number, [&handling](int) {
        // With number 53 and the description "File not found" the box shows "エラー！", "No.53" and
        // "File not found" on three lines, parted by CR. The number goes in first and the
        // description last, so a percent sign followed by a digit inside the description stays
        // plain text and is not taken for a marker.
        return QStringLiteral("エラー！\rNo.%1\r%2").arg(handling.number).arg(handling.description);
    });
}
