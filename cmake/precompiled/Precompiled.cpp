// The one source of the targets that build the precompiled headers (QuorvexTargets.cmake).
