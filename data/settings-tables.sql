-- The settings tables both programs keep in their master database ("Master.dat",
-- "Mastqz.dat"): named options and numbered local-setting rows.

CREATE TABLE tblOption (
    fldOptionItem TEXT NOT NULL PRIMARY KEY,
    fldOptionValue TEXT DEFAULT ''
);

CREATE TABLE tblLocalSetting (
    fldSettingNo SMALLINT NOT NULL PRIMARY KEY,
    fldEnable SMALLINT DEFAULT 0,
    fldValue1 SMALLINT DEFAULT 0,
    fldValue2 SMALLINT DEFAULT 0,
    fldValue3 SMALLINT DEFAULT 0,
    fldValue4 SMALLINT DEFAULT 0
);
