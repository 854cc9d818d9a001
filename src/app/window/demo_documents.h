// The four sample documents of demo mode and the scenarios that pick what they show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"

namespace qn {

struct DemoDocument {
  std::string file_name;
  std::string text;  // LF line breaks; written with CR LF
};

// config.xml, customers.csv / kunden.csv, backup.cmd, notes.txt / notizen.txt.
std::vector<DemoDocument> demo_documents(bool german);

// PUBLIC (or C:\Users\Public; on Linux the user's documents) + Documents + Quillnote.
Path demo_folder();

// Writes the documents, opens them and applies the scenario named by `scenario`
// ("find", "csv", "bat", "txt"; anything else shows the first).
void open_demo_documents(App& app, std::string_view scenario);

}  // namespace qn
