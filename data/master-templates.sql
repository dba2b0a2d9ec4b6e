-- The template tables of "Master.dat" with their permanent rows; a new project copies them.
-- Day patterns, steps, BGM periods, interval broadcasts, yearly holidays and special days
-- start empty.

-- Every chime channel 0-31 exists from the start and is only ever edited: 0 is the "no chime"
-- entry of the pickers, 1-15 built into the unit, 16-30 recorded, 31 the external chime.
WITH RECURSIVE channel(ch) AS (SELECT 0 UNION ALL SELECT ch + 1 FROM channel WHERE ch < 31)
INSERT INTO tblChime (fldCh, fldRepeat, fldComment, fldCommentQVR) SELECT ch, 1, '', '' FROM channel;

-- Message 0 is the pickers' "no message" entry; messages 1-99 are added as they are registered.
INSERT INTO tblMessage (fldCh, fldComment, fldCommentQVR) VALUES (0, '', '');

-- Base schedule: the 35 general rows (week 1-5 of the month by weekday) and the 84 school rows
-- (month by weekday), all OFF (0) with no comment, so a new project broadcasts on no day until
-- a pattern is painted.
WITH RECURSIVE week(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM week WHERE n < 5),
               weekday(d) AS (SELECT 1 UNION ALL SELECT d + 1 FROM weekday WHERE d < 7)
INSERT INTO tblBase (fldMonth, fldWeekNo, fldWeek, fldPattern, fldComment)
    SELECT 0, n, d, 0, '' FROM week, weekday;
WITH RECURSIVE month(m) AS (SELECT 1 UNION ALL SELECT m + 1 FROM month WHERE m < 12),
               weekday(d) AS (SELECT 1 UNION ALL SELECT d + 1 FROM weekday WHERE d < 7)
INSERT INTO tblBase (fldMonth, fldWeekNo, fldWeek, fldPattern, fldComment)
    SELECT m, 0, d, 0, '' FROM month, weekday;

-- Usage tables: one row per pattern, chime and message number, nothing in use.
WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 99)
INSERT INTO tblUsePattern (fldPattern, fldUse) SELECT k, 0 FROM n;
WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 31)
INSERT INTO tblUseChime (fldCh, fldUse) SELECT k, 0 FROM n;
WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 99)
INSERT INTO tblUseMessage (fldCh, fldUse) SELECT k, 0 FROM n;

-- The unit settings. fldMode is the row's edit kind: 1 start-up time, 2 duration, 3 presence,
-- 7 correction method, 9 remote count, 11 remote broadcast, 12 address, 13 time unit, 15 use,
-- 16 time, 17 level. 255 marks a value byte the kind does not use.
INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1, fldValue2, fldValue3, fldValue4, fldMode, fldHint) VALUES
    ('アンプの起動時間', 1, 3, 255, 255, 255, 1,
     '放送を開始する前にアンプの電源を入れておく時間（０～１５秒）を設定します。'),
    ('ＢＧＭの起動時間', 2, 3, 255, 255, 255, 1,
     'ＢＧＭを開始する前に外部ＢＧＭ機器を起動しておく時間（０～１５秒）を設定します。'),
    ('外部チャイムの起動時間', 3, 3, 255, 255, 255, 1,
     '外部チャイムを鳴らす前に外部チャイム機器を起動しておく時間（０～１５秒）を設定します。'),
    ('外部チャイムの継続時間', 4, 10, 0, 255, 255, 2,
     '外部チャイムを鳴らし続ける時間（１～９９９秒）を設定します。'),
    ('外部チャイムの自己保持', 5, 0, 255, 255, 255, 3,
     '外部チャイムの起動信号を保持するかどうかを設定します。'),
    ('時刻修正', 6, 0, 255, 255, 255, 7,
     '本体の時計を修正する方法を設定します。' || char(13, 10) ||
     '親時計の駆動信号で修正する場合は「５０秒から１０秒以内で修正する」を選択してください。'),
    ('ＮＴＰサーバ', 7, 0, 0, 0, 0, 12,
     '時刻修正に使用するＮＴＰサーバのＩＰアドレスを設定します。' || char(13, 10) ||
     '時刻修正で「ＮＴＰサーバ」を選択した場合に使用します。'),
    ('修正する時刻', 8, 0, 50, 1, 10, 16,
     '本体の時計を修正する時刻を設定します。' || char(13, 10) ||
     'ＮＴＰサーバの場合は修正する時刻、それ以外は修正する時刻の範囲を設定します。'),
    ('時刻の最小単位', 9, 0, 255, 255, 255, 13,
     '日課パターンの放送時刻を分単位で設定するか、秒単位で設定するかを選択します。'),
    ('時報の使用', 10, 0, 255, 255, 255, 15,
     '日課パターンで時報を使用するかどうかを設定します。'),
    ('ミレトーンの使用', 11, 0, 255, 255, 255, 17,
     'オプションのミレトーンを使用する場合は音量を設定します。' || char(13, 10) ||
     '外部チャイムを使用する場合は「なし」に設定してください。'),
    ('リモート放送の使用数', 12, 1, 255, 255, 255, 9,
     'リモート放送で使用する端子の数を設定します。' || char(13, 10) ||
     '３１端子、５０端子はオプションです。'),
    ('開始年', 101, 0, 255, 255, 255, 0, '');

-- Remote broadcasts 1-50: item names carry "端子" before the full-width number (one digit up
-- to 9, two from 10), as the settings screen restores that form to find a row. Each plays
-- nothing (no message, once, no chimes).
WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 50)
INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1, fldValue2, fldValue3, fldValue4, fldMode, fldHint)
    SELECT 'リモート放送端子' ||
               CASE WHEN k < 10 THEN char(65296 + k) ELSE char(65296 + k / 10, 65296 + k % 10) END,
           12 + k, 0, 1, 0, 0, 11,
           'リモート入力で起動したときに放送するメッセージ、送出回数、開始チャイム、終了チャイムを設定します。'
    FROM n;
