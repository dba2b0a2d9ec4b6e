#pragma once
// Qt's own texts (the buttons and labels of the standard file, folder, print and message
// dialogs) in Japanese, from the system's Qt translations, as the rest of the program speaks.

// Installs the Japanese translation of Qt into the application. False when the system has no
// such translation: Qt's dialogs then keep their English texts and nothing else changes.
bool installQtTranslations();
