// The main window's report commands.

#include "app/main_window.h"

void TForm1::N5Click() {}
void TForm1::N6Click() {}
