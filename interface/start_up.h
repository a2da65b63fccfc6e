// The state a run starts from, set in one place.
#pragma once

// Every module's tables and settings as at the start of a run, in order.
// The book, the table and the history are left to clear_search_memory,
// so that start-up touches none of the region.
void reset_engine();
