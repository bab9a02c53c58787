// The composition root of the main program `quorvexer`: it makes the program's services once, in
// the order of the layers, and fills every hook table the lower layers call up through, each
// whole, with designated initializers. A table member left out is a compile error (the build
// treats -Wmissing-field-initializers as an error); a feature this version does not have is bound
// to a named service that tells the user which window brings it (NotAvailable), so no entry is
// ever empty. The slot test (tests/CompositionRootTest.cpp) makes the root and walks every table.
//
// New windows take what they use through their constructors; a service they need from a lower
// layer is a member of one of these tables, bound here, never a new process-wide table.
//
// The root lives as long as the program (main.cpp). When it goes, every table, registry and
// installed object it changed is put back as it found them, so nothing points at the prompter or
// the print surface it owned, and a test that makes one leaves the process as it was.
#pragma once

#include <functional>
#include <memory>
#include <vector>

class IPaneStatistics;
class InvitationPane;
struct InvitationServices;
class PresentationContext;
class PresentationRegistry;
struct PresentationWindowServices;
class QtPrintSurface;
class QtPrompter;
class VlmSurvey;

class QuorvexerServices {
public:
    QuorvexerServices();
    ~QuorvexerServices();
    QuorvexerServices(const QuorvexerServices&) = delete;
    QuorvexerServices& operator=(const QuorvexerServices&) = delete;

    // What a new presentation of a survey runs once it is made (Preso_NewForSurvey): the
    // automatic presentation in the wizard window. The presentation window is made with it.
    std::function<void(const PresentationContext&, VlmSurvey&)> newPresentationWizard() const;

    // What every invitation window is made with, made once by invitations().
    const InvitationServices& invitationServices() const;
    // What every presentation window is made with.
    PresentationWindowServices presentationWindowServices() const;

private:
    // Each layer's share, called in this order by the constructor.
    void hostAndPlatform();
    void applicationEnvironment();
    void documentModel();
    void responseStores();
    void mainWindow();
    void designer();
    void invitations();
    void presentations();

    // Remembers how to put back what the next change replaces.
    void keep(std::function<void()> restore);
    template <typename T> void keepTable(T& table)
    {
        keep([&table, before = table]() mutable { table = std::move(before); });
    }

    std::unique_ptr<QtPrompter> mPrompter;
    std::unique_ptr<QtPrintSurface> mPrintSurface;
    // The statistics pane's figures: the report engine's, with its state for the pane's runs.
    std::shared_ptr<IPaneStatistics> mPaneStatistics;
    // The invitation windows' one task pane.
    std::shared_ptr<InvitationPane> mInvitationPane;
    // What every invitation window is made with.
    std::shared_ptr<const InvitationServices> mInvitationServices;
    // The run's presentations, shared by every presentation window.
    std::shared_ptr<PresentationRegistry> mPresentations;
    std::vector<std::function<void()>> mRestore;
};
