#pragma once

#include <QString>

namespace mv::foundation {

// The pages the Help and Tools menus open. They are files shipped beside the program, one folder
// per language, rather than pages of a web site.
enum class WebPage { Help, License, Home, Skins, Languages, Product };

// The page folder of a language: "zh_CN" for mainland Chinese (2052), "en" for every other.
QString webPageLanguageFolder(int languageId);

// The file to open for a page. `programFolder` is the folder the program was shipped in (the
// executable's), with or without a trailing "/". The licence is "license.txt" there when it
// exists, otherwise the licence page of the language.
QString webPagePath(WebPage page, const QString& programFolder, int languageId);
// The same for this program's folder and the system's language: what the menus open.
QString shippedWebPage(WebPage page);

// The address the panel's link caption shows and opens.
QString programWebAddress();

} // namespace mv::foundation
