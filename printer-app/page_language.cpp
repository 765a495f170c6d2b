// Page language and the pages' own words.
#include "page_language.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace wqapp {

namespace {

constexpr const char* kLanguages[] = {"en", "de", "fr"};

struct Word {
  const char* english;
  const char* german;
  const char* french;
};

// Every text the pages show that is neither PAPPL's nor the panes' nor the PPD's.
constexpr Word kWords[] = {
    {"Defaults", "Standardwerte", "Valeurs par défaut"},
    {"Accessories", "Zubehör", "Accessoires"},
    {"Presets", "Voreinstellungen", "Préréglages"},
    {"Save", "Sichern", "Enregistrer"},
    {"Saved.", "Gesichert.", "Enregistré."},
    {"Ruled out by", "Ausgeschlossen durch", "Exclu par"},
    {"Not available with the current choices", "Mit der aktuellen Auswahl nicht verfügbar",
     "Indisponible avec les choix actuels"},
    {"On", "Ein", "Activé"},
    {"Off", "Aus", "Désactivé"},
    {"installed option", "installierte Option", "option installée"},
    {"The form is not valid: reload the page and try again.",
     "Das Formular ist ungültig: Laden Sie die Seite neu und versuchen Sie es erneut.",
     "Le formulaire n’est pas valide : rechargez la page et réessayez."},
    {"Not saved:", "Nicht gesichert:", "Non enregistré :"},
    {"What the printer prints with when a job does not say otherwise.",
     "Womit der Drucker druckt, wenn ein Auftrag nichts anderes angibt.",
     "Ce que l’imprimante utilise quand une tâche ne précise rien d’autre."},
    {"The options installed on the printer: they change what it can do.",
     "Die am Drucker installierten Optionen: Sie bestimmen, was er kann.",
     "Les options installées sur l’imprimante : elles déterminent ce qu’elle sait faire."},
    {"Named sets of choices, made from the current defaults, that clients offer as presets.",
     "Benannte Einstellungen aus den aktuellen Standardwerten, die Clients als Voreinstellungen "
     "anbieten.",
     "Des ensembles de choix nommés, faits des valeurs par défaut actuelles, que les clients "
     "proposent comme préréglages."},
    {"Name", "Name", "Nom"},
    {"Create from the current defaults", "Aus den aktuellen Standardwerten anlegen",
     "Créer à partir des valeurs par défaut actuelles"},
    {"Rename", "Umbenennen", "Renommer"},
    {"Delete", "Löschen", "Supprimer"},
    {"New name", "Neuer Name", "Nouveau nom"},
    {"No presets yet.", "Noch keine Voreinstellungen.", "Aucun préréglage pour l’instant."},
    {"Choices", "Auswahl", "Choix"},
    {"A preset needs a name.", "Eine Voreinstellung braucht einen Namen.",
     "Un préréglage doit avoir un nom."},
    {"A preset of that name exists already.", "Eine Voreinstellung dieses Namens gibt es schon.",
     "Un préréglage de ce nom existe déjà."},
    {"No preset of that name.", "Keine Voreinstellung dieses Namens.",
     "Aucun préréglage de ce nom."},
    {"The printer has as many presets as it can publish.",
     "Der Drucker hat so viele Voreinstellungen, wie er veröffentlichen kann.",
     "L’imprimante a autant de préréglages qu’elle peut en publier."},
    {"The panes cannot be shown:", "Die Bereiche können nicht angezeigt werden:",
     "Les panneaux ne peuvent pas être affichés :"},
};

// The languages of an Accept-Language value in the order of their weights ("de-DE;q=0.8").
std::vector<std::string> acceptedLanguages(const char* header) {
  struct Entry {
    std::string tag;
    double weight;
    size_t index;
  };
  std::vector<Entry> entries;
  std::stringstream items(header != nullptr ? header : "");
  std::string item;
  while (std::getline(items, item, ',')) {
    std::string tag = item.substr(0, item.find(';'));
    double weight = 1;
    if (size_t q = item.find(";q="); q != std::string::npos) weight = atof(item.c_str() + q + 3);
    tag.erase(0, tag.find_first_not_of(" \t"));
    tag.erase(tag.find_last_not_of(" \t") + 1);
    if (!tag.empty() && weight > 0) entries.push_back({tag, weight, entries.size()});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.weight > b.weight; });
  std::vector<std::string> tags;
  for (const Entry& entry : entries) tags.push_back(entry.tag);
  return tags;
}

// An empty value stands for an unset one (to libc and the dialog library alike); the variable
// is never removed, so that the environment's array is not moved under another thread.
void restore(const char* name, bool had, const std::string& value) {
  setenv(name, had ? value.c_str() : "", 1);
}

}  // namespace

std::string pageLanguage(const char* acceptLanguage) {
  for (const std::string& tag : acceptedLanguages(acceptLanguage)) {
    const std::string primary = tag.substr(0, tag.find_first_of("-_"));
    for (const char* language : kLanguages)
      if (strcasecmp(primary.c_str(), language) == 0) return language;
  }
  return "en";
}

const char* pageWord(const std::string& language, const char* english) {
  for (const Word& word : kWords) {
    if (strcmp(word.english, english) != 0) continue;
    if (language == "de") return word.german;
    if (language == "fr") return word.french;
    return word.english;
  }
  return english;
}

ScopedLanguage::ScopedLanguage(const std::string& language) {
  if (const char* value = getenv("LC_ALL")) {
    hadLcAll_ = true;
    lcAll_ = value;
  }
  if (const char* value = getenv("LANGUAGE")) {
    hadLanguage_ = true;
    language_ = value;
  }
  // The dialog library reads only the variables; the locale need not be installed.
  setenv("LC_ALL", language == "en" ? "en_US.UTF-8" : (language + ".UTF-8").c_str(), 1);
  setenv("LANGUAGE", language.c_str(), 1);
}

ScopedLanguage::~ScopedLanguage() {
  restore("LC_ALL", hadLcAll_, lcAll_);
  restore("LANGUAGE", hadLanguage_, language_);
}

}  // namespace wqapp
