// The version that the banner, xboard's myname and UCI's id name show.
#pragma once

constexpr const char tovelin_version[] = "1.4.3";
