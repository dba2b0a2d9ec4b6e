-- The adapter tool's shipped database "Mastqz.dat": named options and the numbered local
-- settings. The build adds the empty adapter tables (qztool/adapters/QzAdapterSchema) that the
-- tool copies into its work database "QZTemp.dat" at every start. A fresh installation starts
-- with the LAN, monitoring, alarm and pop-up off, the unit port 56000, the monitor port 56011,
-- a 10-second monitor interval and re-registration after 3 minutes.

-- The identity pair is what the start-up compares, byte for byte.
INSERT INTO tblOption (fldOptionItem, fldOptionValue) VALUES
    ('ソフト名', 'QVR-QZ290設定ソフト'),
    ('バージョン', '100'),
    ('初回起動', '0'),
    ('装置用データ作成先', ''),
    ('監視画面の表示モード', '0'),
    ('印刷の左余白', '25'),
    ('印刷の右余白', '15'),
    ('印刷の上余白', '15'),
    ('印刷の下余白', '15'),
    ('印刷の罫線幅', '4'),
    ('用紙幅', '210'),
    ('用紙高さ', '297'),
    ('用紙サイズ', '9');

-- Ports are four hexadecimal digits, most significant first: 56000 = D A C 0, 56011 = D A C B.
INSERT INTO tblLocalSetting (fldSettingNo, fldEnable, fldValue1, fldValue2, fldValue3, fldValue4) VALUES
    (2, 0, 0, 0, 0, 0),
    (4, 0, 192, 168, 1, 100),
    (5, 0, 13, 10, 12, 0),
    (6, 0, 10, 0, 0, 0),
    (7, 0, 13, 10, 12, 11),
    (8, 0, 30, 0, 0, 0),
    (9, 0, 0, 0, 0, 0),
    (10, 0, 0, 0, 0, 0),
    (11, 0, 3, 0, 0, 0);
