// The dialog that asks for a hyperlink's display text and address. One form serves every
// opening: Af_Insert starts the address at "http://", Af_Edit at the link's address; both hand
// the two boxes back through their arguments, also after Cancel, and tell whether OK was chosen.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TxHyperlinkDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TxHyperlinkDialog(QWidget* parent = nullptr);

    bool Af_Insert(QString& displayText, QString& address);
    bool Af_Edit(QString& displayText, QString& address);

    QLineEdit* TxtDisplay;
    QLineEdit* TxtURL;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool open(const QString& caption, QString& displayText, QString& address, const QString& startAddress);
    bool mCancelled = false;
};
