// What every fuzz target shares: the environment the test main gives tests (every folder the
// program writes under a fresh temporary root, the offscreen platform, no diagnostics file), set
// up once in LLVMFuzzerInitialize, and the input as a file in that root or as text.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

enum class App { Core, Gui };

// Points QUORVEX_ROOT, the XDG folders and the temporary folder at a fresh private folder,
// chooses the offscreen platform and makes the application object. Call once, from
// LLVMFuzzerInitialize.
void initialize(int* argc, char*** argv, App app = App::Core);

// The private root made by initialize.
QString root();

// The input written to a file of that name in the root (replaced on every call); the file's path.
QString writeInput(const uint8_t* data, size_t size, const QString& name = QStringLiteral("input.bin"));

// The input as text: UTF-8, so that every character of the basic plane and beyond can occur.
QString textOf(const uint8_t* data, size_t size);

QByteArray bytesOf(const uint8_t* data, size_t size);

// A property of the input that must hold: when it fails, says which and ends the run (libFuzzer
// then keeps the input as a crash).
void require(bool holds, const char* what);
// Two writings of one thing that must be the same bytes: when they differ, says where, shows both
// around the first difference and ends the run.
void requireSameBytes(const QByteArray& first, const QByteArray& second, const char* what);

} // namespace fuzz
