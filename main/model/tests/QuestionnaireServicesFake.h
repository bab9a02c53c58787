// What a test's questionnaire is made with: scanner services with every slot empty unless the
// test hands its own (fakes, or the scanner publishing's), and a web environment manager of the
// questionnaire's own, read from the user's environment file when the application data is set up
// (as the program's is at start-up; without it the set stays empty) or the manager the test
// hands in.
#pragma once

#include "host/ScriptedPrompter.h"
#include "model/QuestionnaireServices.h"
#include "model/ScannerServices.h"
#include "websettings/WebEnvironment.h"

#include <memory>

namespace ModelTest {

// A manager of the test's own, read as the program reads its own; what the reading would tell (a
// test root without an environment file) is not the test's and goes nowhere.
inline std::shared_ptr<WebEnvironmentManager> loadedEnvironments()
{
    ScriptedPrompter quiet;
    auto manager = std::make_shared<WebEnvironmentManager>();
    manager->ReInit(quiet);
    return manager;
}

inline QuestionnaireServices testServices(
    ScannerServices scanner = {}, std::shared_ptr<WebEnvironmentManager> environments = nullptr)
{
    return QuestionnaireServices {
        .scanner = std::make_shared<const ScannerServices>(std::move(scanner)),
        .webEnvironments = environments ? std::move(environments) : loadedEnvironments(),
    };
}

// The same with the test's manager and scanner services with every slot empty.
inline QuestionnaireServices testServices(std::shared_ptr<WebEnvironmentManager> environments)
{
    return testServices(ScannerServices {}, std::move(environments));
}

} // namespace ModelTest
