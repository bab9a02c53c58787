// Registry hive files: parsed, and when accepted written and parsed again. The writing must parse
// back as the same tree (keys with their spelling and order, values with their names, types and
// contents), and writing that tree again must give the same text.
#include "FuzzSupport.h"
#include "host/AppError.h"
#include "registry/RegistryHive.h"

#include <utility>
#include <vector>

namespace {

// Compares the two trees key by key with a stack of its own: hives nest up to 512 levels.
bool sameTree(const RegistryKey& a, const RegistryKey& b)
{
    std::vector<std::pair<const RegistryKey*, const RegistryKey*>> pending { { &a, &b } };
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x->name() != y->name() || x->values() != y->values() || x->subKeys().size() != y->subKeys().size())
            return false;
        auto iy = y->subKeys().begin();
        for (auto ix = x->subKeys().begin(); ix != x->subKeys().end(); ++ix, ++iy)
            pending.emplace_back(ix->second.get(), iy->second.get());
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<RegistryKey> root;
    try {
        root = RegistryHive::parse(fuzz::textOf(data, size));
    } catch (const AppError&) {
        return 0; // a refused file
    }
    if (!root)
        return 0;
    const QString written = RegistryHive::serialize(*root);
    std::unique_ptr<RegistryKey> again;
    try {
        again = RegistryHive::parse(written);
    } catch (const AppError& e) {
        fuzz::require(false, "a written hive parses again");
    }
    fuzz::require(again != nullptr, "a written hive parses again");
    fuzz::require(sameTree(*root, *again), "a written hive parses back as the same tree");
    fuzz::requireSameBytes(written.toUtf8(), RegistryHive::serialize(*again).toUtf8(),
        "a hive parsed from its writing writes the same text");
    return 0;
}
