-- The program's own configuration in "Master.dat": named options, numbered local settings and
-- the three users. The program finds these rows and never adds them (except the few items the
-- start-up and the project files add themselves), so every row it reads is shipped here.

CREATE TABLE tblUserSetting (
    fldID SMALLINT NOT NULL PRIMARY KEY,
    fldValue1 TINYINT DEFAULT 0,
    fldValue2 TINYINT DEFAULT 0,
    fldValue3 TINYINT DEFAULT 0,
    fldValue4 TINYINT DEFAULT 0,
    fldValue5 TINYINT DEFAULT 0,
    fldValue6 TINYINT DEFAULT 0,
    fldValue7 TINYINT DEFAULT 0,
    fldValue8 TINYINT DEFAULT 0,
    fldText TEXT DEFAULT ''
);

-- The identity pair is what the start-up compares, byte for byte (half-width katakana).
INSERT INTO tblOption (fldOptionItem, fldOptionValue) VALUES
    ('ソフト名', 'QVR-X740ﾃﾞｰﾀ入力ｿﾌﾄ'),
    ('バージョン', '103'),
    ('学校モード', '0'),
    ('最後に開いたファイル', '新規'),
    ('最後に開いたフォルダ', ''),
    ('装置用データ作成先', ''),
    ('音源フォルダ', ''),
    ('最大録音時間', '60'),
    ('印刷の左余白', '25'),
    ('印刷の右余白', '15'),
    ('印刷の上余白', '15'),
    ('印刷の下余白', '15'),
    ('印刷の罫線幅', '4'),
    ('用紙幅', '210'),
    ('用紙高さ', '297'),
    ('用紙サイズ', '9');

-- 1 passwords off (users 1 and 2 not in use); 2 out-of-hours warning off, hours 8:00-17:00;
-- 3 non-broadcast-day warning off, every kind counted; 4 LAN off, unit at 192.168.0.10;
-- 5 port 56000 as four hexadecimal digits (D, A, C, 0).
INSERT INTO tblLocalSetting (fldSettingNo, fldEnable, fldValue1, fldValue2, fldValue3, fldValue4) VALUES
    (1, 0, 0, 0, 0, 0),
    (2, 0, 8, 0, 17, 0),
    (3, 0, 1, 1, 1, 1),
    (4, 0, 192, 168, 0, 10),
    (5, 0, 13, 10, 12, 0);

-- The ten manual-broadcast presets (rows 11-20), each empty: no chime, no message, once.
WITH RECURSIVE preset(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM preset WHERE n < 10)
INSERT INTO tblLocalSetting (fldSettingNo, fldEnable, fldValue1, fldValue2, fldValue3, fldValue4)
    SELECT 10 + n, 0, 0, 0, 1, 0 FROM preset;

-- The master and the two users, no passwords, rights 1-6 granted (7 and 8 have no function).
INSERT INTO tblUserSetting
    (fldID, fldValue1, fldValue2, fldValue3, fldValue4, fldValue5, fldValue6, fldValue7, fldValue8, fldText) VALUES
    (0, 1, 1, 1, 1, 1, 1, 0, 0, ''),
    (1, 1, 1, 1, 1, 1, 1, 0, 0, ''),
    (2, 1, 1, 1, 1, 1, 1, 0, 0, '');
