// Writes a complete language file from the built-in texts: the template translators start from.
//   markvault-language-file en > Language/English.ini
//   markvault-language-file zh > Language/Chinese.ini
#include "foundation/LanguageTemplate.h"
#include "foundation/LocalisedText.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "en") != 0 && std::strcmp(argv[1], "zh") != 0)) {
        std::fprintf(stderr, "usage: %s en|zh > FILE.ini\n", argv[0]);
        return 2;
    }
    const int language =
        std::strcmp(argv[1], "zh") == 0 ? mv::foundation::kLanguageChinaChinese : mv::foundation::kLanguageEnglish;
    const QByteArray file = mv::foundation::languageTemplate(language);
    return std::fwrite(file.constData(), 1, static_cast<std::size_t>(file.size()), stdout) ==
                   static_cast<std::size_t>(file.size())
               ? 0
               : 1;
}
