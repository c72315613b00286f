#pragma once
// The grid demo of the test-driver module ZevaUiDemo (command UIDEMOGRID).

// A dialog with a bound grid over rooms (name, area); prints the list and the
// change codes after OK, then a report table of the rooms flushed into a sink
// that prints every call.
void zevaUiDemoGrid();
