-- The national holidays of Japan, as the law stands, in the day codes of the calendar engine:
-- 1-31 a fixed day; 35 the equinox day, computed per year (month 3 vernal, month 9 autumnal);
-- 36 the citizens' holiday rule, stored once under month 13; 10 * (n + 3) + weekday the n-th
-- weekday of the month (52 the second Monday, 62 the third). Substitute holidays follow from
-- the fixed and equinox rows. No pattern is set (255): a new general-edition project keeps
-- its base schedule on holidays, and the school edition turns them OFF when it creates one.
INSERT INTO tblSyukujitu (fldMonth, fldDay, fldName, fldSyukujitu, fldMonday, fldSunday) VALUES
    (1, 1, '元日', 255, 255, 255),
    (1, 52, '成人の日', 255, 255, 255),
    (2, 11, '建国記念の日', 255, 255, 255),
    (2, 23, '天皇誕生日', 255, 255, 255),
    (3, 35, '春分の日', 255, 255, 255),
    (4, 29, '昭和の日', 255, 255, 255),
    (5, 3, '憲法記念日', 255, 255, 255),
    (5, 4, 'みどりの日', 255, 255, 255),
    (5, 5, 'こどもの日', 255, 255, 255),
    (7, 62, '海の日', 255, 255, 255),
    (8, 11, '山の日', 255, 255, 255),
    (9, 62, '敬老の日', 255, 255, 255),
    (9, 35, '秋分の日', 255, 255, 255),
    (10, 52, 'スポーツの日', 255, 255, 255),
    (11, 3, '文化の日', 255, 255, 255),
    (11, 23, '勤労感謝の日', 255, 255, 255),
    (13, 36, '国民の休日', 255, 255, 255);
