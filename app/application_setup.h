#pragma once

class QApplication;
class QTranslator;

// Title, font and Qt's Russian texts: the same for the program and for the tests that show its windows.
void setUpApplication(QApplication& app, QTranslator& qtTranslator);
