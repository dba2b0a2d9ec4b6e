/*
 * Turns a message number into a message box and returns the operator's answer. gfniShowMsg obtains
 * a request, either from the catalogue installed in gProgram or from gfnMsgRequest, which works on
 * the table below; it then shows the box and lets waiting events run before returning. Rows of the
 * table whose text is null get their wording from composedText when the request is built, because
 * it depends on the program mode, a limit or the error passed in. Icon, buttons and default button
 * of those messages still stand in the table.
 */
#include "core/mdlMsg.h"

#include "core/Cp932.h"
#include "core/MsgBoxShow.h"
#include "core/LocaleMessages.h"
#include "core/MsgCatalogue.h"

#include "core/ProgramState.h"
#include "core/ScreenLifetime.h"

#include <QTime>

namespace {

// The fixed part of every message; CR alone and CR LF both break a line, but only CR LF
// lifts the text level with the icon, so each text keeps the break it was written with.
const CatalogueEntry catalogue[] = {
    {1, mbiQuestion, mbbYesNo, mbdSecond, "選択行を削除しますか？"},
    {5, mbiQuestion, mbbYesNo, mbdFirst, "上書きしますか？"},
    {6, mbiQuestion, mbbYesNo, mbdFirst, "同じ日付の登録があります。\r上書きしますか？"},
    {7, mbiQuestion, mbbYesNoCancel, mbdFirst, "放送内容も削除しますか？\r「はい」をクリックすると放送内容も削除されます。\r「いいえ」をクリックするとパターン名のみ削除されます。"},
    {8, mbiQuestion, mbbYesNo, mbdFirst, "削除しますか？\r削除すると登録されている全ての特定日スケジュールが削除されます。"},
    {9, mbiCritical, mbbOk, mbdFirst, "終了時刻が不正です。"},
    {10, mbiCritical, mbbOk, mbdFirst, "すでに登録されている時刻と重なっています。"},
    {12, mbiCritical, mbbOk, mbdFirst, "メッセージが登録されていません。"},
    {13, mbiCritical, mbbOk, mbdFirst, "チャイム又はメッセージが登録されていません。"},
    {14, mbiCritical, mbbOk, mbdFirst, "コピー元とコピー先が同じです。"},
    {18, mbiCritical, mbbOk, mbdFirst, "同じ日付の登録があります。"},
    {20, mbiCritical, mbbOk, mbdFirst, "同じ時刻の登録があります。"},
    {21, mbiQuestion, mbbYesNo, mbdFirst, "パターン名が変更されています。\r上書きしますか？"},
    {22, mbiCritical, mbbOk, mbdFirst, "コピー元の登録がないのでコピーできません。"},
    {23, mbiExclamation, mbbYesNo, mbdFirst, "サマータイムの開始日時と終了日時の登録が同じです。\r同じ登録は無効です。\r終了しますか？"},
    {24, mbiExclamation, mbbYesNo, mbdFirst, "サマータイムの開始日時が登録されていません。\rサマータイムの登録は無効になります。\r終了しますか？"},
    {25, mbiExclamation, mbbYesNo, mbdFirst, "サマータイムの終了日時が登録されていません。\rサマータイムの登録は無効になります。\r終了しますか？"},
    {26, mbiCritical, mbbOk, mbdFirst, "サマータイムの開始時刻が無効です。\r日をまたぐ登録はできません。"},
    {27, mbiCritical, mbbOk, mbdFirst, "サマータイムの終了時刻が無効です。\r日をまたぐ登録はできません。"},
    {28, mbiQuestion, mbbYesNo, mbdFirst, "登録がありません。\r印刷を続けますか？"},
    {29, mbiCritical, mbbOk, mbdFirst, "パターンの内容はありません。"},
    {30, mbiCritical, mbbOk, mbdFirst, "年の指定が不正です。"},
    {31, mbiExclamation, mbbOk, mbdFirst, "プリンタ出力中にエラーが発生しました。\r印刷を中止します。"},
    {32, mbiQuestion, mbbYesNo, mbdFirst, "パターン名が変更されています。\r削除しますか？"},
    {33, mbiQuestion, mbbYesNo, mbdFirst, "選択されている登録を全て削除しますか？"},
    {34, mbiQuestion, mbbYesNo, mbdFirst, "２ページ目の登録がありません。\r２ページ目も印刷しますか？"},
    {35, mbiQuestion, mbbYesNo, mbdFirst, "祝日を既定値と置き換えますか？"},
    {36, mbiQuestion, mbbYesNo, mbdFirst, "祝日の既定値を変更しますか？\r\nこの変更は新規に作成されるファイルに影響します。"},
    {37, mbiQuestion, mbbYesNo, mbdFirst, "音声ファイルの割付を解除しますか？"},
    {38, mbiQuestion, mbbYesNo, mbdFirst, "選択されているフォルダ内のファイル 'CHM_**.wav'から\r\n自作チャイムに対して音声ファイルを割り付けします。\r\n　'**'はチャンネル番号です。\r\nよろしいですか？"},
    {39, mbiQuestion, mbbYesNo, mbdFirst, "選択されているフォルダ内のファイル 'MSG_**.wav'から\r\nすべてのメッセージに対して音声ファイルを割り付けします。\r\n　'**'はチャンネル番号です。\r\nよろしいですか？"},
    {40, mbiQuestion, mbbYesNo, mbdFirst, nullptr},
    {41, mbiCritical, mbbOk, mbdFirst, "同一時刻に連結放送が設定されています。"},
    {42, mbiCritical, mbbOk, mbdFirst, nullptr},
    {43, mbiCritical, mbbOk, mbdFirst, "ファイルが選択されていません。"},
    {44, mbiQuestion, mbbYesNo, mbdFirst, nullptr},
    {45, mbiQuestion, mbbYesNo, mbdFirst, nullptr},
    {46, mbiQuestion, mbbYesNo, mbdFirst, "放送休止日に放送パターンが設定されます。\r\nよろしいですか？"},
    {47, mbiQuestion, mbbYesNo, mbdFirst, "本体のスケジュールを編集内容で更新します。"},
    {48, mbiQuestion, mbbYesNo, mbdFirst, "編集した内容を破棄して再読み込みします。"},
    {49, mbiQuestion, mbbYesNo, mbdFirst, "編集した内容を破棄して画面を閉じます。"},
    {50, mbiExclamation, mbbOk, mbdFirst, "指定された日付は放送休止日です。"},
    {51, mbiExclamation, mbbOk, mbdFirst, "スケジュールが編集されていません。"},
    {52, mbiExclamation, mbbOk, mbdFirst, "本日スケジュールの変更は『本日スケジュール』画面で行ってください。"},
    {53, mbiExclamation, mbbOk, mbdFirst, "指定した日付は過去日です。"},
    {54, mbiExclamation, mbbOk, mbdFirst, "すでに設定されている日付です。"},
    {55, mbiExclamation, mbbOk, mbdFirst, "作成対象が選択されていません。"},
    {56, mbiExclamation, mbbOk, mbdFirst, "作成対象チャイムが選択されていません。"},
    {57, mbiExclamation, mbbOk, mbdFirst, "作成対象メッセージが選択されていません。"},
    {58, mbiCritical, mbbOk, mbdFirst, "作成先のドライブを指定してください。"},
    {59, mbiExclamation, mbbOk, mbdFirst, "装置用データ作成中にエラーが発生しました。"},
    {60, mbiInformation, mbbOk, mbdFirst, "データを作成しました。\rＱＶＲ－Ｘ７４０本体に読み込ませてください。"},
    {61, mbiExclamation, mbbOk, mbdFirst, "このメディアで使用できる領域が少ないため空容量が足りません。\r別のメディアを使用してください。"},
    {62, mbiCritical, mbbOk, mbdFirst, "スケジュール名が無効です。\rスケジュール名は半角英数カナ文字のみ使用可能です。"},
    {64, mbiQuestion, mbbYesNo, mbdFirst, "メディアが準備されていないか、フォーマットされていません。\r\n今すぐフォーマットしますか？"},
    // キャンセル lets the operator out of a medium that cannot be freed: the make ends.
    {65, mbiCritical, mbbOkCancel, mbdFirst, "このメディアは、書き込みプロテクトされています。\r書き込みプロテクトを解除して、「ＯＫ」ボタンをクリックしてください。"},
    {66, mbiExclamation, mbbOk, mbdFirst, "スケジュールファイルが存在しません。"},
    {67, mbiCritical, mbbOk, mbdFirst, "ＱＶＲ－Ｘ７４０用のスケジュールファイルではありません。"},
    {68, mbiCritical, mbbOk, mbdFirst, "ＱＶＲ－Ｘ７４０用のファイルではありません。"},
    {69, mbiCritical, mbbOk, mbdFirst, "本体から受信したファイルが壊れている可能性があります。\r\n通信を終了します。"},
    {70, mbiExclamation, mbbOk, mbdFirst, "転送対象が選択されていません。"},
    {71, mbiExclamation, mbbOk, mbdFirst, "転送対象スケジュールが選択されていません。"},
    {72, mbiExclamation, mbbOk, mbdFirst, "転送対象チャイムが選択されていません。"},
    {73, mbiExclamation, mbbOk, mbdFirst, "転送対象メッセージが選択されていません。"},
    {74, mbiCritical, mbbOk, mbdFirst, "本体の音声ファイル空き容量が不足しています。"},
    {75, mbiQuestion, mbbYesNo, mbdFirst, "選択したファイルを本体に送信します。"},
    {76, mbiQuestion, mbbYesNo, mbdFirst, "選択したファイルを指定フォルダに受信します。"},
    {77, mbiQuestion, mbbYesNo, mbdSecond, "選択したチャイムを本体から削除します。"},
    {78, mbiQuestion, mbbYesNo, mbdSecond, "選択したメッセージを本体から削除します。"},
    {79, mbiCritical, mbbOk, mbdFirst, "削除対象が選択されていません。"},
    {80, mbiInformation, mbbOk, mbdFirst, "作成した装置用データの転送が終了しました。"},
    {81, mbiExclamation, mbbOk, mbdFirst, "転送を中断しました。"},
    {82, mbiCritical, mbbOk, mbdFirst, "転送中にエラーが発生しました。"},
    {83, mbiCritical, mbbOk, mbdFirst, "本体にスケジュールが登録されていません。"},
    {84, mbiCritical, mbbOk, mbdFirst, nullptr},
    {85, mbiCritical, mbbOk, mbdFirst, "本体のソフトウェアバージョンが違います。"},
    {86, mbiExclamation, mbbOk, mbdFirst, "本体から通信が切断されました。"},
    {87, mbiExclamation, mbbOk, mbdFirst, "繰上げ・繰下げ、休止が確定されていません。"},
    {88, mbiInformation, mbbOk, mbdFirst, "リモート放送履歴はありません。"},
    {89, mbiExclamation, mbbOk, mbdFirst, "ファイル名を入力してください。"},
    {90, mbiQuestion, mbbYesNo, mbdFirst, "同じ名前のファイルが存在します。\r\n上書きしますか？"},
    {91, mbiExclamation, mbbOk, mbdFirst, nullptr},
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
    {105, mbiInformation, mbbOk, mbdFirst, "メニュー画面に戻ってから終了してください。"},
    {106, mbiCritical, mbbOk, mbdFirst, "マスターパスワードを設定してください。"},
    {107, mbiCritical, mbbOk, mbdFirst, "同じパスワードが設定されています。"},
    {108, mbiCritical, mbbOk, mbdFirst, "パスワードが不正です。"},
    {109, mbiExclamation, mbbOk, mbdFirst, "使用できる機能を選択してください。"},
    {110, mbiInformation, mbbOk, mbdFirst, "接続成功しました。"},
    {111, mbiExclamation, mbbYesNo, mbdFirst, "前回正常に終了していない可能性があります。\r壊れたファイルを復元しますか？\r復元しても正常に復元されない場合があります。"},
    {112, mbiCritical, mbbOk, mbdFirst, "壊れたファイルは復元できませんでした。\r新しくファイルを作成します。"},
    {113, mbiExclamation, mbbYesNoCancel, mbdFirst, "復元されたファイルです。保存しますか？\r保存しないと復元されたファイルは破棄されます。"},
    {114, mbiExclamation, mbbOk, mbdFirst, "時刻範囲が不正です。"},
    {115, mbiExclamation, mbbOk, mbdFirst, "開始時刻と終了時刻が同じです。"},
    {116, mbiExclamation, mbbOk, mbdFirst, "休日を選択してください。"},
    {117, mbiCritical, mbbOk, mbdFirst, "プリンタを選択してください。"},
    {118, mbiExclamation, mbbOk, mbdFirst, "このコンピュータで使用できるプリンタがありません。\r印刷するには、プリンタが必要です。"},
    {119, mbiQuestion, mbbYesNo, mbdFirst, "余白欄の設定を保存しますか？\r保存すると次回起動から初期値が変更されます。"},
    {120, mbiInformation, mbbOk, mbdFirst, "印刷が終了しました。"},
    {121, mbiQuestion, mbbYesNo, mbdSecond, "登録をすべて削除しますか？"},
    {122, mbiCritical, mbbOk, mbdFirst, "指定したパスから音声ファイルが削除されました。"},
    {123, mbiQuestion, mbbYesNo, mbdFirst, "日課パターンをすべて削除しますか？\r内容もすべて削除されます。"},
    {124, mbiCritical, mbbOk, mbdFirst, "日課パターンに秒が指定されています。"},
    {125, mbiCritical, mbbOk, mbdFirst, "日課パターンに時報が指定されています。"},
    {126, mbiQuestion, mbbYesNo, mbdSecond, "定時放送をすべて削除しますか？"},
    {127, mbiExclamation, mbbOk, mbdFirst, nullptr},
    {128, mbiCritical, mbbOk, mbdFirst, "保存先に現在編集対象の同名ファイルが存在します。\r\nスケジュール編集権限が無いため上書きできません。"},
    {129, mbiQuestion, mbbYesNo, mbdFirst, "現在編集中のスケジュールファイルに上書きしますか？"},
    {130, mbiQuestion, mbbYesNo, mbdFirst, "転送終了しました。\r\nスケジュールファイルを編集対象にしますか？"},
    {131, mbiQuestion, mbbYesNo, mbdSecond, "保存先に同名のファイルが存在します。\r\n上書きしますか？"},
    {132, mbiExclamation, mbbOk, mbdFirst, "保存先の空き容量が不足しています。"},
    {133, mbiCritical, mbbOk, mbdFirst, "指定したパスからスケジュールファイルが削除されました。"},
    {134, mbiExclamation, mbbOk, mbdFirst, "日課パターン放送中のため、動作モードの変更ができません。"},
    {135, mbiExclamation, mbbOk, mbdFirst, "本体で手動放送中のため、動作モードの変更ができません。"},
    {136, mbiExclamation, mbbOk, mbdFirst, "リモート放送中のため、動作モードの変更ができません。"},
    {137, mbiCritical, mbbOk, mbdFirst, "本日スケジュールに日課パターンが設定されていません。"},
    {138, mbiCritical, mbbOk, mbdFirst, "指定時刻に放送が設定されていません。"},
    {139, mbiCritical, mbbOk, mbdFirst, "スケジュールデータの作成に必要な設定が見つかりません。\r\nスケジュールファイルを再作成してください。"},
    {140, mbiInformation, mbbOk, mbdFirst, "バージョンアップにより装置設定が変更されました。\r\n装置設定画面を確認してください。"},
    {141, mbiQuestion, mbbYesNo, mbdFirst, "自動放送にセットしますか？"},
    {142, mbiQuestion, mbbYesNo, mbdFirst, "自動放送を解除しますか？"},
    {143, mbiQuestion, mbbYesNo, mbdFirst, "本体のスケジュールを編集内容で更新し、本日分の繰上げ・繰下げ設定を削除します。"},
    {144, mbiQuestion, mbbYesNo, mbdFirst, "本体のスケジュールを編集内容で更新し、本日分の繰上げ・繰下げ、休止設定を削除します。"},
    {145, mbiExclamation, mbbOk, mbdFirst, nullptr},
    {146, mbiExclamation, mbbOk, mbdFirst, "リモート放送中のためリモート放送履歴の転送はできません。"},
    {147, mbiExclamation, mbbOk, mbdFirst, "リモート放送で外部チャイムが設定されています。"},
    {148, mbiExclamation, mbbOk, mbdFirst, "ミレトーンを使用する設定のため、外部チャイムは設定できません。"},
    {149, mbiExclamation, mbbOk, mbdFirst, nullptr},
    {150, mbiExclamation, mbbOk, mbdFirst, nullptr},
    {151, mbiExclamation, mbbOk, mbdFirst, nullptr},
    {152, mbiQuestion, mbbYesNo, mbdFirst, "本体のスケジュールを編集内容で更新し、本日分の休止設定を削除します。"},
    {153, mbiQuestion, mbbYesNo, mbdFirst, "ＬＡＮ手動放送をキャンセルします。"},
    {154, mbiExclamation, mbbOk, mbdFirst, "音声の無いチャンネルが指定されました。"},
    {155, mbiExclamation, mbbOk, mbdFirst, "リモート放送中のためリモート放送履歴の削除はできません。"},
    {156, mbiQuestion, mbbYesNo, mbdFirst, "装置用データを作成し、本体に書き込みます。"},
    {157, mbiCritical, mbbOk, mbdFirst, "本体情報が登録されていません。\r\n本体からUSBにコピーしたSCHEDULE.DATを選択してください。"},
    {158, mbiCritical, mbbOk, mbdFirst, "録音の無いチャンネルがあります。\r\n『データ書込』画面で確認してください。"},
    {159, mbiCritical, mbbOk, mbdFirst, "スケジュールが期間外です。スケジュールを更新してください。"},
    {160, mbiInformation, mbbOk, mbdFirst, "データを作成しました。"},
    kMsgNotJapaneseEntry,
    {162, mbiCritical, mbbOk, mbdFirst, "指定されたドライブは存在しません。"},
    {163, mbiInformation, mbbOk, mbdFirst, "間隔放送がすべて定時放送と重なるため放送されません。"},
    {164, mbiExclamation, mbbOk, mbdFirst, "別のパソコンからスケジュール参照されたため、スケジュールの書き込みに失敗しました。"},
    {165, mbiInformation, mbbOkCancel, mbdFirst, "装置用データ作成中は作成先ドライブを取り外さないでください。\r\n装置用データ作成には数分かかることがあります。"},
};

// Picks the school wording while gfSchoolMode is set and the general one otherwise. The mode is
// read on each call, so a change shows in the next message. The arguments are decoded as UTF-8, so
// the literals passed in have to be compiled as UTF-8 too.
QString edition(const char *school, const char *general)
{
    return QString::fromUtf8(gState().gfSchoolMode ? school : general);
}

// The opening sentence that messages 149, 150 and 151 share: 149 is this sentence alone, the other
// two add a second line. Changing the 30 here also means changing the clock times in 150 and 151,
// which are worked out from it by hand.
const QString kSpacing30 = QStringLiteral("定時放送の間隔は") + Cp932::toFullWidth(QStringLiteral("30"))
                           + QStringLiteral("秒以上あけてください。");

// Supplies the wording for the table rows written with a null text. The cases and those rows go in
// pairs: a new null row needs a case here, otherwise it falls to the default and has an empty
// text. Only message 100 uses handling; for the other numbers its content makes no difference.
QString composedText(int number, const ErrorInfo &handling)
{
    switch (number) {
    // The step number 64 is spelled out here and again in message 42, so the two have to be
    // changed together. It goes through toFullWidth and appears as ６４.
    case 40:
        return Cp932::toFullWidth(QStringLiteral("64")) + QStringLiteral("番目のステップが消去されます。\r\nよろしいですか？");
    case 42:
        return QStringLiteral("最大登録ステップ数（") + Cp932::toFullWidth(QStringLiteral("64")) + QStringLiteral("）より後には登録できません。");
    // Messages 44 and 45 open with the same sentence and differ in the question: 44 asks whether
    // to register the time, 45 whether to overwrite an entry with it. In school mode the sentence
    // begins 授業時間外, otherwise 業務時間外.
    case 44:
        return edition("授業", "業務") + QStringLiteral("時間外の時刻が指定されています。\r\n登録しますか？");
    case 45:
        return edition("授業", "業務") + QStringLiteral("時間外の時刻が指定されています。\r\n上書きしますか？");
    // The word inserted is the edition this program is running as, since the message says that the
    // unit's schedule file is not of that kind: 学校用 in school mode, 一般用 otherwise.
    case 84:
        return QStringLiteral("本体のスケジュールファイルが") + edition("学校用", "一般用") + QStringLiteral("ではありません。");
    case 91:
        // With the escapes resolved the second line lists eleven characters: \/:,;*?"<>| . The
        // comma and the semicolon go beyond the nine that Windows itself forbids in file names, so
        // a name check that leads to this message has to refuse them as well.
        return QStringLiteral("ファイル名には次の文字は使用できません。\r\n\\/:,;*?\"<>|");
    case 100:
        // The description is filled in last on purpose of order: a "%1" inside an error text then
        // stays as it is, whereas a later arg call would replace it. Number 53 with "File not
        // found" gives three lines, エラー！, No.53 and the description. This is the one composed text
        // that breaks its lines with CR alone.
        return QStringLiteral("エラー！\rNo.%1\r%2").arg(handling.number).arg(handling.description);
    case 127:
        // The limit stays in single-byte digits here, unlike the 64 of messages 40 and 42.
        return QStringLiteral("最大連結ステップ数(20)を超えています。");
    // The braces are required: without them the jump to a later case would cross the
    // initialisation of minutes, which C++ does not allow.
    case 145: {
        // The minutes keep a fraction when the time is not a whole number of minutes.
        const double minutes = gState().glMaxRecordTime / 60000.0;
        // The 'g' format with 15 digits drops trailing zeros. A limit of 5400000 ms reads 90, one
        // of 90000 ms reads 1.5, and 100000 ms gives 1.66666666666667, all before widening.
        return QStringLiteral("作成音声の総録音時間が ") + Cp932::toFullWidth(QString::number(minutes, 'g', 15))
               + QStringLiteral(" 分を超えています。");
    }
    case 149: return kSpacing30;
    case 150:
        // 23:59:30 is midnight less the 30 seconds of spacing. An entry at 23:59:45 would be only
        // 15 seconds away from one at 00:00:00 in a pattern that follows on the next day.
        return kSpacing30 + QStringLiteral("\r\n他のパターンに") + Cp932::toFullWidth(QTime(23, 59, 30).toString(QStringLiteral("HH:mm:ss")))
               + QStringLiteral("より後の登録があります。");
    case 151:
        // The mirror image of message 150: an entry before 00:00:30 can lie closer than 30 seconds
        // to one at the very end of the preceding day, such as 00:00:10 after 23:59:50, which
        // leaves 20 seconds.
        return kSpacing30 + QStringLiteral("\r\n他のパターンに") + Cp932::toFullWidth(QTime(0, 0, 30).toString(QStringLiteral("HH:mm:ss")))
               + QStringLiteral("より前の登録があります。");
    default: return {};
    }
}
} // namespace

// Builds the request without showing anything, so the contents of a message can be had apart from
// the box. Mode and recording limit are read at this moment; a request kept for later does not
// follow their changes if its text was already composed.
MsgBoxRequest gfnMsgRequest(int number, const ErrorInfo &handling)
{
    // handling is captured by reference, so the callback may be used only during this call and
    // must not be stored in the request.
    return gfnCatalogueRequest(catalogue, number, [&handling](int composedNumber) { return composedText(composedNumber, handling); });
}

// Blocks until the box is answered. Because events run before it returns, handlers of the calling
// screen may have run in the meantime, so a caller should check again any state that they can
// change.
int gfniShowMsg(int number, const ErrorInfo &handling)
{
    // This local name hides the table of the same name for the rest of the function. The table is
    // reached through gfnMsgRequest instead.
    const auto &catalogue = gProgram().catalogue;
    // An installed catalogue answers for all numbers: there is no fallback to the built-in table
    // for a number it does not know, so it has to cover every message the program shows while it
    // is installed.
    const MsgBoxRequest request = catalogue ? catalogue(number, handling) : gfnMsgRequest(number, handling);
    // The answer is kept in a local before the events run, so a further message box opened by one
    // of them cannot alter what this call returns.
    const int result = gfniShowBox(request, number);
    // Let what waited behind the box (repaints, queued events) run once before the caller goes on.
    yieldToEvents();
    return result;
}
