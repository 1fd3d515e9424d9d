// The core's messages in the window's language: each pattern looked up in
// the context "Core" of the window's translations, values put in as the
// core puts them.
#pragma once

#include <QString>

#include "text/Text.h"

QString Translated(const TText& text);

// Every pattern of the core, gathered from its sources by the build.
extern const char* const kCoreTexts[];
extern const int kCoreTextCount;
