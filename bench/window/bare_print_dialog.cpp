// The baseline of the window benchmark: GTK's own print dialog (GtkPrintUnixDialog), bare, shown
// by a program that does nothing else.
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

int main() {
  if (!gtk_init_check()) return 2;
  GtkWidget* dialog = gtk_print_unix_dialog_new("Print", nullptr);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_signal_connect_swapped(dialog, "response", G_CALLBACK(g_main_loop_quit), loop);
  gtk_window_present(GTK_WINDOW(dialog));
  g_main_loop_run(loop);
  return 0;
}
