// The one shared progress window. A long operation opens it with a title and a message,
// advances its bar as a fraction of the work done (0 to 1), polls Cancelled after each step,
// and hides it at the end. The window is modeless and never stops an operation by itself.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class ProgressDialog final : public QDialog {
    Q_OBJECT
public:
    // The program's instance, created on first use as a child of `parent` (the main window, when
    // there is one); `parent` is not looked at once the instance exists.
    static ProgressDialog& instance(QWidget* parent = nullptr);
    ~ProgressDialog() override;

    void Af_Open(const QString& Title_zs, const QString& Message_zs, bool AllowCancel);
    void Af_Hide();
    void SetPercentComplete(float Percent_zi);
    void SetMessageLabel(const QString& MessageString);

    // False after every Af_Open; True once the user has pressed Cancel.
    bool Cancelled = false;

    // The bar's position as a fraction.
    float value() const { return mValue; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit ProgressDialog(QWidget* parent);
    void setBar(float fraction);
    void cancelClicked();

    QLabel* mMessage;
    QProgressBar* mBar;
    QPushButton* mCancel;
    float mValue = 0;
};
