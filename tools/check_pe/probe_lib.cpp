// A DLL of our own, so the checker can be shown a binary that imports one.
extern "C" __declspec(dllexport) int ProbeValue() { return 7; }
