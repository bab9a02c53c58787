/*
 * Keeps one process-wide pointer to the spelling component and hands out a do-nothing object while
 * none is installed, so callers need no null check.
 */
#include "appenv/SpellingComponent.h"

namespace {

class NoSpelling final : public SpellingComponent {
public:
    void setCheckAsYouTypeMode(int) override { }
    void setIgnoreUppercase(bool) override { }
    void setIgnoreMixedCase(bool) override { }
    void setIgnoreNumbers(bool) override { }
    void setMainDictionary(const QString&) override { }
    void setCustomDictionary(const QString&) override { }
    void setThesaurusFile(const QString&) override { }
};

SpellingComponent* gInstalled = nullptr;

} // namespace

SpellingComponent& spellingComponent()
{
    static NoSpelling none;
    return gInstalled ? *gInstalled : none;
}

// The pointer is not owned: the component must stay alive while installed. Passing the returned
// pointer back restores the previous state, null included.
SpellingComponent* setSpellingComponent(SpellingComponent* component)
{
    SpellingComponent* old = gInstalled;
    gInstalled = component;
    return old;
}
