/* The baseline of the start-up benchmark: what wqprint --print does at its least, in C on
 * libcups. Opens the PPD, marks its defaults, checks for conflicts and prints every option with
 * its marked choice. Usage: libcups_options PPD */
#include <cups/ppd.h>
#include <stdio.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: libcups_options PPD\n");
    return 2;
  }
  ppd_file_t* ppd = ppdOpenFile(argv[1]);
  if (ppd == NULL) {
    fprintf(stderr, "libcups_options: cannot open %s\n", argv[1]);
    return 1;
  }
  ppdMarkDefaults(ppd);
  const int conflicts = ppdConflicts(ppd);
  for (ppd_option_t* option = ppdFirstOption(ppd); option != NULL; option = ppdNextOption(ppd)) {
    const ppd_choice_t* marked = ppdFindMarkedChoice(ppd, option->keyword);
    printf("%s=%s\n", option->keyword, marked != NULL ? marked->choice : option->defchoice);
  }
  printf("conflicts=%d\n", conflicts);
  ppdClose(ppd);
  return 0;
}
