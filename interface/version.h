// The version that the banner, "--version", xboard's myname and UCI's id
// name show.
#pragma once

constexpr const char tovelin_version[] = "1.4.3";
