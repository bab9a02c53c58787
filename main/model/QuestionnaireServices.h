// What a questionnaire is made with from the folders above the model: the scanner publishing's
// services (its scanner XML, settings and survey ids; a slot may be empty where no scanner
// publishing is at hand, and the readers then do without it) and the web environments its web
// properties bind to. The program's composition root makes one of each for the whole run and hands
// them in with the questionnaire opening; a copy of a questionnaire is made with the services of
// the original; a test makes its own.
#pragma once

#include <memory>

struct ScannerServices;
class WebEnvironmentManager;

struct QuestionnaireServices {
    std::shared_ptr<const ScannerServices> scanner;
    std::shared_ptr<WebEnvironmentManager> webEnvironments;
};
