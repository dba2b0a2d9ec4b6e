#pragma once
// The input method of one target window: its conversion and sentence modes, and the text being
// composed or last committed there together with its reading. The program keeps one shared
// instance (mdlInput) that follows the name field being typed in; the reading of each committed
// word becomes the unit's half-width katakana label.
//
// Limits on Linux, where the desktop's input method talks to Qt and to no one else:
// - The reading of a committed word is the last pre-edit text made only of kana before the
//   commit (what the operator typed before converting); a word committed without a kana
//   pre-edit has an empty reading, as has anything before the first commit.
// - The conversion and sentence modes are kept per target window and handed to the input
//   method as Qt input-method hints (half-width alphanumeric and a closed input method prefer
//   Latin input); the input method may or may not follow them, and reads give what was written.
// - The configuration, dictionary and word-registration dialogs do not exist: those calls do
//   nothing. `IMEName`, `FileName` and `Version` are empty, as for a missing input method.
// - `Roman` cannot be written (the roman bit belongs to the input method), as on the
//   platforms where the conversion status leaves it alone.
// - `Existence` tells whether Qt was given an input-method module (QT_IM_MODULE).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

class clsIME : public QObject {
    Q_OBJECT
public:
    // Conversion-mode bits and sentence modes of an input context.
    static constexpr std::uint32_t CmodeNative = 0x1;
    static constexpr std::uint32_t CmodeKatakana = 0x2;
    static constexpr std::uint32_t CmodeFullShape = 0x8;
    static constexpr std::uint32_t CmodeRoman = 0x10;
    static constexpr std::uint32_t SmodeNone = 0x0;
    static constexpr std::uint32_t SmodePluralClause = 0x1;
    static constexpr std::uint32_t SmodeAutomatic = 0x4;
    static constexpr std::uint32_t SmodePhrasePredict = 0x8;

    clsIME();
    ~clsIME() override;

    void ShowProperty() {}
    void ShowDictionary() {}
    void ShowRegWord(const QString &strReading = {}, const QString &strWord = {});

    bool IMEOpen() const;
    void setIMEOpen(bool tofNewValue);

    // A null target is refused with a message; the old target's context is released all the same.
    QWidget *Target() const { return m_target; }
    void setTarget(QWidget *lngNewTarget);

    QString FileName() const { return {}; }
    bool Enabled() const;
    void setEnabled(bool bolNewValue);
    QString IMEName() const { return {}; }
    QString Version() const { return {}; }

    bool Roman() const { return conversion() & CmodeRoman; }
    void setRoman(bool) {}

    // 1 none, 2 plural clause, 3 automatic, 4 phrase prediction (0 any other sentence mode).
    int ConvertMode() const;
    void setConvertMode(int lngNewCMode);

    // 1 hiragana, 2 full-width katakana, 3 full-width alphanumeric, 4 half-width katakana,
    // 5 half-width alphanumeric.
    int IMEMode() const;
    void setIMEMode(int lngNewMode);

    QString CompositionRead() const { return m_compositionKana; }
    QString ResultRead() const { return m_resultRead; }
    QString ResultWord() const { return m_resultWord; }
    QString CompositionWord() const { return m_composition; }

    bool Existence() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::uint32_t conversion() const;
    std::uint32_t sentence() const;
    void writeStatus(std::uint32_t conversion, std::uint32_t sentence);
    void applyHints();
    void releaseContext();

    QPointer<QWidget> m_target;
    bool m_hasContext = false;   // false after a refused target, until a valid one is set
    QString m_composition;
    QString m_compositionKana;
    QString m_resultWord;
    QString m_resultRead;
};
