// The state a run starts from, set in one place.
#pragma once

// The title line of the banner and of "--version".
constexpr const char* version_line = "Tovelin " TOVELIN_VERSION;  // from project() in CMake

// Every module's tables and settings as at the start of a run, in order.
// The book, the table and the history are left to clear_search_memory,
// so that start-up touches none of the region.
void reset_engine();

// A run's start, for the console program and the browser's engine alike:
// unbuffered streams, reset_engine, the banner, the interrupt handler and
// the command line ("-book").
void start_run(int argc, char** argv);
