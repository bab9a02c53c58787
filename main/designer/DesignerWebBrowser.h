// The designer's Web and XML views in the program's browser control. Without the browser
// engine's module the view says why in place of the page.
#pragma once

#include "designer/DesignerServices.h"

#include <QPointer>

class QLabel;
class WebBrowser;
class WebEngineModule;

class DesignerWebBrowser final : public DesignerBrowser {
public:
    // The browser is made by the module, which must outlive the view.
    DesignerWebBrowser(WebEngineModule& browserModule, QWidget* parent);
    ~DesignerWebBrowser() override;
    QWidget* widget() override;
    // A file path, or "about:" for the empty page.
    void navigate(const QString& address) override;
    void reload() override;
    QString locationName() const override;
    // Page setup on the program's printer; the preview and the print of the page by the engine.
    void printCommand(PrintCommand command, bool prompt) override;
    // The browser control; null without the engine.
    WebBrowser* browser() const { return mView.data(); }

private:
    QPointer<WebBrowser> mView;
    QPointer<QLabel> mMissing;
};
