// Arbitrary bytes as a macro sent by another program, as the conversation layer hands it over
// (valid UTF-8 only; anything else is answered ERR before it gets here): the handler, then
// what it does after its answer. The window side records instead of loading or writing, and
// the boxes say nothing; the home folder is a temporary one, so the names a macro gives are
// looked up there.

#include "ApplicationFuzz.h"
#include "export/EchangeTabulor.h"
#include "graph/DonneesGraphe.h"
#include "model/Dialogues.h"

#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstddef>
#include <iterator>
#include <cstdint>

namespace {

class VueMuette : public VueEchange
{
public:
    void setStatut(const QString &) override {}
    void setCurseurOccupe(bool) override {}
    void metPressePapiers(const QString &) override {}
    bool ouvreDansTableur(const QString &) override { return false; }
    void donneFocus() override {}
    QString fichierConfig() const override { return QStringLiteral("/nulle/part.P2"); }
    void litConfig(const QString &fichier) override { lu = fichier; }
    bool ecritConfig(const QString &fichier) override
    {
        ecrit = fichier;
        return true;
    }
    QString lu, ecrit;
};

class DialoguesMuets : public TDialogues
{
public:
    bool Confirme(const QString &) override { return false; }
    void AfficheErreur(const QString &) override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static QTemporaryDir maison;
    qputenv("HOME", maison.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (maison.path() + QStringLiteral("/donnees")).toLocal8Bit());
    ApplicationFuzz();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const TreglagesAcquisition reglages;
    static TdonneesGraphe graphe(reglages);
    static const TmodeAcquisition mode = maTemps;
    static double coeff = 0;
    static TinfoPage info;
    static VueMuette vue;
    static DialoguesMuets muets;
    static TEchangeTabulor echange({graphe, mode, coeff, info, muets}, vue, QStringLiteral("fuzz"));

    // The first byte picks a known function to start with, so the file names get explored
    // too; the rest is the macro's text.
    static const char *const debuts[] = {"", "CONFIG|LOAD(", "file|load(", "Config|Save(", "FILE|SAVE(", "focus",
                                         "GETDATA(", "/"};
    if (size == 0)
        return 0;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString suite = utf8.decode(QByteArrayView(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1)));
    if (utf8.hasError())
        return 0;
    const QString macro = QString::fromLatin1(debuts[data[0] % std::size(debuts)]) + suite;
    vue.lu.clear();
    vue.ecrit.clear();
    const TServeurConversation::Reponse r = echange.ServeurDDEExecuteMacro(macro);
    if (r.ensuite)
        r.ensuite();
    // A refused macro does nothing.
    if (!r.ok && (!vue.lu.isEmpty() || !vue.ecrit.isEmpty()))
        __builtin_trap();
    return 0;
}
