// The program's own symbol picker: a grid of the characters of the common symbol blocks (Latin-1,
// punctuation, currency, letter-like symbols, arrows, mathematical operators, shapes, dingbats)
// in the font of the text they go into. Double-clicking a character or Insert chooses it.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

class SymbolPicker final : public QDialog {
    Q_OBJECT
public:
    explicit SymbolPicker(const QString& fontFamily, QWidget* parent = nullptr);

    // Shows the picker; the chosen character, or "" after Cancel.
    QString Af_Open();

    QTableWidget* grid;
    QLabel* code;
    QPushButton* cmdInsert;
    QPushButton* cmdCancel;

private:
    QString current() const;
};
