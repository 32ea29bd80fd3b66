// The main window's settings and about commands.

#include "app/main_window.h"

void TForm1::N17Click() {}
void TForm1::N10Click() {}
