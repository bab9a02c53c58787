// Fills the record import's hooks for mail and the wizard engine (DBImport::setHooks).
#pragma once

void ImportSources_Install();
