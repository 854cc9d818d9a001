/*
 * Fills a demo start with sample files: the texts below are written with CR LF into the demo
 * folder, opened through open_path, and one tab is then made active for the scenario. Scenarios
 * address tabs by position, so they rely on the order of the list in demo_documents and on an app
 * that starts without tabs. A failed write does not stop the remaining documents.
 */
#include "app/window/demo_documents.h"

#include "app/documents.h"
#include "app/search.h"
#include "app/ui_language.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "textcodec/encode.h"

namespace qn {
namespace {

constexpr std::string_view CONFIG_XML = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Konfiguration des Futterautomaten für Quilly -->
<configuration>
  <appSettings>
    <add key="FeedingTimes" value="07:00;12:30;18:00" />
    <add key="PortionSize" value="40" unit="g" />
    <add key="WaterRefill" value="true" />
  </appSettings>
  <cats>
    <cat name="Quilly" breed="Maine Coon" born="2021-04-17">
      <favouriteFood>Lachs &amp; Huhn</favouriteFood>
      <weight unit="kg">6.2</weight>
    </cat>
  </cats>
  <logging level="Info" path="C:\ProgramData\Futterautomat\feeder.log" />
</configuration>
)";

// The quoted "Miller, Anne" holds the separator and Boston's zip 02108 a leading zero, so a reader
// must honour quotes and keep zips as text to show them unchanged.
constexpr std::string_view CUSTOMERS_CSV = R"(CustomerId,Name,City,Zip,Revenue,LastOrder
10021,Northwind Traders,Seattle,98101,12840.50,2024-03-14
10022,"Miller, Anne",Boston,02108,3120.00,2024-02-29
10023,Quilly Pet Supplies,Portland,97201,8455.75,2024-03-02
10024,Blue Harbor Foods,San Diego,92101,21990.10,2024-01-18
10025,Summit Outfitters,Denver,80202,5675.00,2024-03-09
10026,Lakeside Books,Chicago,60601,1980.40,2023-12-22
10027,Golden Gate Tools,San Francisco,94103,14302.95,2024-03-11
)";

// The same kind of table in Swiss style: semicolons separate the fields, so the quoted name holds
// one, and apostrophes group thousands (12'840.50).
constexpr std::string_view KUNDEN_CSV = R"(Kundennummer;Name;Ort;PLZ;Umsatz CHF;Letzte Bestellung
10021;Bergblick Handels AG;Zürich;8001;12'840.50;2024-03-14
10022;"Meier; Anna";Bern;3011;3'120.00;2024-02-29
10023;Quilly Tierbedarf GmbH;Basel;4051;8'455.75;2024-03-02
10024;Seeland Feinkost;Biel;2502;21'990.10;2024-01-18
10025;Alpenwerk Outdoor;Chur;7000;5'675.00;2024-03-09
10026;Buchhandlung am See;Luzern;6003;1'980.40;2023-12-22
10027;Rheintal Werkzeuge;St. Gallen;9000;14'302.95;2024-03-11
)";

// The find scenario searches for robocopy here, so that word must stay in the script. Robocopy's
// exit codes below 8 mean no failure, hence the geq 8 test.
constexpr std::string_view BACKUP_CMD = R"(@echo off
setlocal EnableDelayedExpansion
rem Spiegelt den Ordner Dokumente auf die Netzwerkfreigabe
set "QUELLE=%USERPROFILE%\Documents"
set "ZIEL=\\nas01\backup\%USERNAME%\Dokumente"
set "LOGDATEI=%TEMP%\backup.log"

if not exist "%ZIEL%\" goto fehler

echo [%date% %time%] Sicherung startet >> "%LOGDATEI%"
robocopy "%QUELLE%" "%ZIEL%" /MIR /R:2 /W:5 /LOG+:"%LOGDATEI%"
if %errorlevel% geq 8 goto fehler

rem Temporäre Dateien im Ziel entfernen
for %%f in ("%ZIEL%\*.tmp") do del "%%f"

echo Sicherung erfolgreich abgeschlossen.
goto :eof

:fehler
echo Sicherung fehlgeschlagen, Fehlercode !errorlevel!
exit /b 1
)";

constexpr std::string_view NOTES_TXT = R"(Shopping list
=============
- Coffee beans
- Oat milk
- Fresh basil
- Treats for Quilly
)";

constexpr std::string_view NOTIZEN_TXT = R"(Einkaufsliste
=============
- Kaffeebohnen
- Hafermilch
- Frischer Basilikum
- Leckerli für Quilly
)";

// Edits the tab's text in memory only, leaving the file as written. The index must be valid; it is
// not checked here.
void append_line_to_tab(App& app, std::size_t index, std::string_view line) {
  Tab& tab = app.tabs[index];
  tab.text += '\n';
  tab.text += line;
  ++tab.revision;
  // Compared by hash with the saved text, so the tab counts as modified only while the two differ.
  tab.modified = text_hash(tab.text) != tab.saved_hash;
  tab.backup_pending = true;
  tab.current_match.reset();
}

// An index past the end, such as 3 with three tabs open, leaves the active tab as it was.
void select_tab(App& app, std::size_t index) {
  if (index < app.tabs.size()) app.active = index;
}

}  // namespace

std::vector<DemoDocument> demo_documents(bool german) {
  return {
      {"config.xml", std::string(CONFIG_XML)},
      {german ? "kunden.csv" : "customers.csv", std::string(german ? KUNDEN_CSV : CUSTOMERS_CSV)},
      {"backup.cmd", std::string(BACKUP_CMD)},
      {german ? "notizen.txt" : "notes.txt", std::string(german ? NOTIZEN_TXT : NOTES_TXT)},
  };
}

Path demo_folder() { return public_documents_dir() / "Quillnote"; }

void open_demo_documents(App& app, std::string_view scenario) {
  const bool german = ui_language() != Lang::En;
  const Path folder = demo_folder();
  (void)ensure_directories(folder);
  for (const DemoDocument& document : demo_documents(german)) {
    const Path file = folder / path_from_text(document.file_name);
    (void)write_file_bytes(file, lf_to_crlf(document.text), false);
    open_path(app, file);
  }
  if (scenario == "find") {
    select_tab(app, 2);
    open_find_bar(app, true);
    // Set before find_match, which receives no query of its own.
    app.find.query = "robocopy";
    app.find.replacement = "xcopy";
    find_match(app, true, {});
  } else if (scenario == "csv") {
    select_tab(app, 1);
  } else if (scenario == "bat") {
    select_tab(app, 2);
  } else if (scenario == "txt") {
    select_tab(app, 3);
    // Checked because select_tab ignores a missing fourth tab, and the edit must not index past
    // the list.
    if (app.active == 3)
      append_line_to_tab(app, 3, german ? "- Katzenfutter nachbestellen" : "- Reorder cat food");
  } else {
    select_tab(app, 0);
  }
}

}  // namespace qn
