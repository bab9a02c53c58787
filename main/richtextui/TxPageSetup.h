// The Page Setup dialog of a rich-text control: the paper size and the four margins in inches, a
// short list of standard papers, a thumbnail of the page with its text area, every box checked
// as it changes (red when invalid, OK only when all six are valid). OK writes the six values to
// the control and keeps the dialog's placement under "Page Setup"; Cancel changes nothing.
#pragma once

#include <QDialog>

class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;
class RichText;

class TxPageSetup final : public QDialog {
    Q_OBJECT
public:
    explicit TxPageSetup(QWidget* parent = nullptr);

    // Shows the dialog on the control's page; true when closed with OK (the control then holds
    // the new page). The caller re-reads what depends on the page.
    bool Af_Open(RichText& tx);

    QGroupBox* fmeMargins;
    QLineEdit* txtTopMargin;
    QLineEdit* txtBottomMargin;
    QLineEdit* txtLeftMargin;
    QLineEdit* txtRightMargin;
    QGroupBox* fmePaperSize;
    QComboBox* cboPaperSize;
    QLineEdit* txtPaperHeight;
    QLineEdit* txtPaperWidth;
    QWidget* picPage;
    QFrame* shpShadow;
    QPushButton* cmdPrinterSetup;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void cboPaperSize_Click();
    void SelectNearestPaperSize();
    bool VldPgePrp();
    void btnOK_Click();
    void leaveBox(QLineEdit* box);
    QList<QLineEdit*> boxes() const;

    RichText* mTarget = nullptr;
    QWidget* mThumbArea = nullptr;
    bool mAccepted = false;
};
