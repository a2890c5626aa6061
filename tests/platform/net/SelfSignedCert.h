#pragma once
#include <filesystem>

// Writes a fresh self-signed certificate for 127.0.0.1 and its key as PEM files.
void WriteSelfSignedCert(const std::filesystem::path& certFile, const std::filesystem::path& keyFile);
