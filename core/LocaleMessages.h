#pragma once
// The start-up's locale messages, shared by both programs' catalogues. Each says in this
// platform's terms what the account needs: the locale variables Qt reads the system locale from
// (LC_ALL before LC_MESSAGES or LC_TIME, before LANG; LANGUAGE may name another language), and
// the ja_JP.UTF-8 locale, which only an administrator can generate.

#include "core/MsgCatalogue.h"

inline constexpr CatalogueEntry kMsgDateSeparatorEntry{
    103, mbiExclamation, mbbOk, mbdFirst,
    "日付の区切り記号がデフォルト値'/'と異なっています。\rこの設定では、アプリケーションが正しく動作しない可能性があります。\r"
    "ロケールの設定（環境変数 LC_ALL、LC_TIME、LANG）で日付の区切り記号を確認してください。"};

inline constexpr CatalogueEntry kMsgTimeSeparatorEntry{
    104, mbiExclamation, mbbOk, mbdFirst,
    "時刻の区切り記号がデフォルト値':'と異なっています。\rこの設定では、アプリケーションが正しく動作しない可能性があります。\r"
    "ロケールの設定（環境変数 LC_ALL、LC_TIME、LANG）で時刻の区切り記号を確認してください。"};

inline constexpr CatalogueEntry kMsgNotJapaneseEntry{
    161, mbiCritical, mbbOk, mbdFirst,
    "地域設定が日本語以外に設定されています。\rこの設定では、アプリケーションが正しく動作しません。\r"
    "環境変数 LANG を ja_JP.UTF-8 に設定してから起動してください。\r"
    "LC_ALL、LC_MESSAGES、LANGUAGE が他の言語を指定している場合は、それらも外してください。\r"
    "ロケール ja_JP.UTF-8 が無いときは、管理者が生成してください（/etc/locale.gen、locale-gen）。"};
