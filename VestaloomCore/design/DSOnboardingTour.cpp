// The tour's texts. Where the original names the other platform's products, the Linux wording stands.
#include "design/DSOnboardingTour.h"

#include "base/CoreStrings.h"

// The names come back in the order the tour visits them, and steps() picks them by position, so a
// name inserted or moved here shifts the chapter of later steps. Six names serve seven steps
// because the first chapter covers two. Nothing is cached: a caller that keeps a result keeps the
// language it was built in.
QStringList DSOnboardingTour::chapters()
{
    // Both ends of the list are in use, index 0 by steps 1 and 2 and index 5 by step 7, so it
    // cannot shrink without new indices in steps().
    return { L("Constituer le parc"), L("Comprendre la couverture"), L("Agir au bon moment"), L("Décider et prolonger"),
        L("Vos données vous appartiennent"), L("Pour aller plus loin") };
}

// Each entry fills DSOnboardingStep by position: id, chapter, title, illustration, paragraphs.
// Reordering the struct's members could silently swap chapter and title, both being strings. Ids
// run from 1 to 7 in list order, and the length equals maximumStepCount, a separate constant to
// keep in step by hand.
QList<DSOnboardingStep> DSOnboardingTour::steps()
{
    // Taken once, so that the entries share one lookup instead of rebuilding the six names for
    // each step.
    const QStringList chapter = chapters();
    using Illustration = DSOnboardingIllustration;
    // From the third entry on, the chapter index is the id minus two: step 3 takes chapter[1],
    // step 7 takes chapter[5]. Adjacent literals inside one L() are joined by the language into a
    // single string, so a comma added between them would change the arguments, not the paragraph.
    return {
        { 1, chapter[0], L("Ajouter un équipement"), Illustration::symbol(QStringLiteral("plus")),
            { L("Tout commence par un appareil. Le bouton + de la liste des équipements ouvre une fiche vierge, où "
                "seul le nom est obligatoire. Ajoutez la date d’achat et la durée de garantie quand vous les avez "
                "sous la main."),
                L("Laissez vide ce que vous ne savez pas encore : une fiche incomplète vaut toujours mieux qu’un "
                  "appareil oublié, et rien ne vous empêche de la compléter plus tard.") } },
        { 2, chapter[0], L("Numériser la facture"), Illustration::symbol(QStringLiteral("camera")),
            { L("Sans preuve d’achat, une garantie ne sert à rien. Photographiez le ticket, importez un PDF reçu par "
                "courriel, ou passez par le scanner intégré, qui redresse les pages et les réunit en un seul "
                "document."),
                L("Les tickets de caisse font souvent plusieurs pages : toutes sont conservées, pas seulement la "
                  "première. Leur texte devient cherchable, ce qui vous permettra de retrouver un appareil par le nom "
                  "du magasin.") } },
        { 3, chapter[1], L("La garantie légale, posée d’office"),
            Illustration::symbol(QStringLiteral("checkmark.shield")),
            { L("Dans l’Union européenne et au Royaume-Uni, tout bien vendu par un professionnel est couvert deux ans, "
                "que le vendeur le mentionne ou non. Vestaloom pose donc cette garantie automatiquement à partir de "
                "la date d’achat."),
                L("C’est souvent la seule dont vous disposiez, et presque toujours celle qu’on oublie. Vous restez "
                  "libre de la modifier si votre pays ou votre situation diffère.") } },
        { 4, chapter[2], L("Les rappels d’échéance"), Illustration::symbol(QStringLiteral("bell")),
            { L("Une garantie qui expire sans prévenir ne vous laisse aucune chance. Chaque appareil peut donc porter "
                "son propre rappel : le jour même, une semaine avant, un mois avant."),
                L("Choisissez le délai selon ce que vous comptez faire de l’avertissement. Sur cet ordinateur, ces "
                  "échéances peuvent aussi rejoindre votre calendrier, pour se retrouver là où vous regardez "
                  "déjà.") } },
        { 5, chapter[3], L("Réparer ou remplacer"), Illustration::symbol(QStringLiteral("eurosign.circle")),
            { L("Devant un devis, la question est toujours la même : est-ce que cela vaut le coup ? Saisissez le "
                "montant proposé, et Vestaloom le met en regard de la valeur de l’appareil, de son âge, de sa "
                "réparabilité et du prix d’un remplacement."),
                L("Le verdict est chiffré et argumenté, jamais péremptoire. La décision reste la vôtre, mais elle est "
                  "prise en connaissance de cause.") } },
        { 6, chapter[4], L("Vos données restent les vôtres"), Illustration::symbol(QStringLiteral("hand.raised")),
            { L("Vestaloom n’emploie que des bibliothèques libres. Aucun traceur, aucun outil publicitaire, aucune "
                "transmission à un service tiers : vos appareils, vos factures et vos préférences résident dans "
                "l’application, sur votre appareil."),
                L("C’est aussi ce qui vous rend responsable de leur sauvegarde. Supprimer l’application peut effacer "
                  "sa copie locale : pensez à exporter vos données de temps en temps, depuis les réglages, pour en "
                  "garder une copie indépendante.") } },
        { 7, chapter[5], L("Le livret"), Illustration::symbol(QStringLiteral("book.pages")),
            { L("Vestaloom embarque un livret de dix-huit chapitres. Il reprend chaque écran en détail et explique le "
                "droit qu’il y a derrière : la garantie légale, la preuve d’achat, la réparation."),
                L("Il se lit hors connexion, sans rien télécharger. Vous le retrouverez à tout moment dans les "
                  "réglages, sous « Livret », et cette présentation sous « Revoir l’accueil ».") } },
    };
}
