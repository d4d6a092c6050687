// A console program that imports the probe DLL: everything the checker must refuse in a
// shipped binary (wrong machine for remover, console subsystem, no manifest, no version record,
// a non-system import).
extern "C" __declspec(dllimport) int ProbeValue();

int wmain() { return ProbeValue() == 7 ? 0 : 1; }
