// MainFormCommands.cpp: the menus, their entries and the toolbar buttons of the
// main window with their designed (Italian) captions, shortcuts and handlers
// or formatting commands. Entries with neither belong to work not in this
// build: they are shown disabled.
#include "gui/shell/main/MainFormCommands.h"

#include "core/base/IFontMetrics.h"
#include "core/model/styles/TMyFont.h"
#include "core/textengine/ParagraphLayout.h"
#include "core/textengine/TUVAParaAttributes.h"
#include "gui/shell/main/TMainForm.h"

namespace quor {

namespace {

// One click on an indent button moves the left indent by this many millimetres.
constexpr int kIndentStepMm = 10;

// Builds a command whose value is a style mask. FormatShownChecked ANDs it with
// FormatState::style, so the Bold, Italic and Underline buttons show checked when their bit is
// set. For example, BoldButton carries Bit(kFontBold) and reads as checked whenever kFontBold is
// among the selection's style bits, whatever other bits are set.
constexpr FormatCommand Bit(int bit) { return {FormatTarget::StyleBit, bit}; }
// Builds a command for the Normale, Apice and Pedice entries. FormatShownChecked returns false for
// the Position target, so these entries never show checked. They also have no "c" in their flags,
// unlike the style, alignment and numbering controls.
constexpr FormatCommand Position(int position) { return {FormatTarget::Position, position}; }
// Builds a command whose value is compared by equality with FormatState::alignment. At most one of
// the Sinistra, Centro and Destra buttons shows checked, and none does when the alignment is none
// of the three.
constexpr FormatCommand Align(int alignment) { return {FormatTarget::Alignment, alignment}; }
// Builds a command for bullet or numbered paragraphs. Like alignment, it is matched by equality,
// so Punti and Numeri are never checked together.
constexpr FormatCommand Numbering(int numbering) { return {FormatTarget::Numbering, numbering}; }
// Builds a command whose value is a signed step in millimetres. The toolbar passes -kIndentStepMm
// and +kIndentStepMm, so the "<<" and ">>" buttons move the left indent by -10 and +10 mm. Indent
// commands never show checked.
constexpr FormatCommand Indent(int millimetres) { return {FormatTarget::Indent, millimetres}; }

} // namespace

// Decides whether the control bound to a format command shows as pressed for the current
// FormatState. It compares only the state field that matches the command's target. For example,
// RightAlign carries Align(kAlignRight) and is checked only when state.alignment equals
// kAlignRight. The controls that can return true here are those built with Bit, Align or
// Numbering, and every one of them has "c" in its flag string.
bool FormatShownChecked(const FormatCommand& command, const FormatState& state)
{
    // Each FormatTarget is listed, with no default, so a compiler switch warning points here if a
    // new target is added without a case.
    switch (command.target) {
    case FormatTarget::StyleBit:
        return (state.style & command.value) != 0;
    case FormatTarget::Alignment:
        return state.alignment == command.value;
    case FormatTarget::Numbering:
        return state.numbering == command.value;
    // These targets are one-shot actions, not states of the selection, so they break out to the
    // shared false below.
    case FormatTarget::None:
    case FormatTarget::Position:
    case FormatTarget::Indent:
        break;
    }
    // Also reached for a target value outside the listed enumerators.
    return false;
}

// The menus are built once as a function-local static, initialised on first call, and every caller
// gets the same vector by reference. Each entry gives the object name, the caption with its &
// mnemonic, and a flag string. Command entries find their menu by that object name. A command
// named "@" plus a menu name, such as "@GoToPageMenu" under HypertextMenu, refers to another menu
// of this list.
const std::vector<MenuDef>& MainFormMenus()
{
    static const std::vector<MenuDef> menus = {
        {"FileMenu", "&File", ""},
        {"EditMenu", "&Modifica", "e"},
        {"SearchMenu", "&Cerca", "e"},
        {"InsertMenu", "&Inserisci", "e"},
        {"FormatMenu", "F&ormato", "e"},
        {"ImageMenu", "I&mmagine", "e"},
        {"HypertextMenu", "&Ipertesto", ""},
        {"GoToPageMenu", "&Vai a pagina", ""},
        {"PublishMenu", "&Pubblica", "e"},
        {"QuorMenu", "Internet - &Quor", ""},
        {"BrowserMenu", "&Anteprima nel browser", ""},
        {"ToolsMenu", "S&trumenti", "e"},
        {"HelpMenu", "&?", ""},
    };
    return menus;
}

const std::vector<CommandDef>& MainFormCommands()
{
    // Each row gives the owning menu's object name, the entry's object name, its caption, its
    // shortcut, its TMainForm handler or nullptr, its flags and, for a few rows, a FormatCommand.
    // A name of "-" with an empty caption is a separator. In GoToPageMenu and BrowserMenu, "N37"
    // and "N28" carry "-" as the caption instead. Literals such as "Propriet\xe0" "
    // collegamento..." are split after the escape because a hex escape keeps reading hex digits,
    // and a following 'c' would be swallowed into it. Several handlers are bound to more than one
    // entry. ExportPages serves both Esporta1 and EsportaHtml1, and Refocus serves both help
    // entries. The ImageMenu rows sit between FormatMenu rows, and each row names its own menu.
    static const std::vector<CommandDef> commands = {
        {"FileMenu", "FileNewItem", "&Nuovo ipertesto", "Ctrl+N", &TMainForm::NewHypertext, ""},
        {"FileMenu", "Nuovoda1", "Nuovo &da...", "", nullptr, ""},
        {"FileMenu", "FileOpenItem", "&Apri...", "Ctrl+F12", &TMainForm::OpenFile, ""},
        {"FileMenu", "Importa1", "&Importa pagine...", "", &TMainForm::ImportPages, "e"},
        {"FileMenu", "Nuovapagina2", "Aggiungi nuova pa&gina", "", &TMainForm::AddNewPageFrom, "e"},
        {"FileMenu", "Trovafile1", "&Trova file...", "Ctrl+F10", &TMainForm::FindFile, ""},
        {"FileMenu", "Prendiipertesto1", "Prendi ipertesto dalla rete...", "", &TMainForm::GetHypertextFromNet, ""},
        {"FileMenu", "-", "", "", nullptr, ""},
        {"FileMenu", "FileSaveItem", "&Salva tutto", "Ctrl+S", &TMainForm::SaveAll, ""},
        {"FileMenu", "FileSaveAsItem", "Salva &con nome...", "", &TMainForm::SaveAs, ""},
        {"FileMenu", "Salvacomemodello1", "Salva come &modello...", "", &TMainForm::SaveAsTemplate, ""},
        {"FileMenu", "Esporta1", "&Esporta pagine...", "Ctrl+E", &TMainForm::ExportPages, "e"},
        {"FileMenu", "Listapagine1", "&Lista pagine...", "", nullptr, ""},
        {"FileMenu", "-", "", "", nullptr, ""},
        {"FileMenu", "Impostastampante1", "Imposta stampante...", "", &TMainForm::PrinterSetup, ""},
        {"FileMenu", "Impostamargini1", "Imposta margini...", "", &TMainForm::MarginsSetup, ""},
        {"FileMenu", "FilePrintItem", "S&tampa...", "", &TMainForm::PrintPages, ""},
        {"FileMenu", "Stampapagina1", "Stampa pagina corrente", "", &TMainForm::PrintCurrentPage, ""},
        {"FileMenu", "Stampatutto1", "Stampa tutto", "", &TMainForm::PrintAll, ""},
        {"FileMenu", "-", "", "", nullptr, ""},
        {"FileMenu", "FileExitItem", "&Esci", "Alt+X", &TMainForm::Exit, ""},
        {"EditMenu", "EditUndoItem", "&Annulla", "Alt+Backspace", &TMainForm::Undo, "e"},
        {"EditMenu", "Annullalista1", "Lista annullamenti...", "", &TMainForm::ShowUndoList, "e"},
        {"EditMenu", "EditRedoItem", "&Ripeti", "", nullptr, ""},
        {"EditMenu", "Ripetilista1", "Lista ripetizioni...", "", nullptr, ""},
        {"EditMenu", "-", "", "", nullptr, ""},
        {"EditMenu", "EditCutItem", "&Taglia", "Shift+Del", &TMainForm::CutSelection, ""},
        {"EditMenu", "EditCopyItem", "&Copia", "Ctrl+Ins", &TMainForm::CopySelection, ""},
        {"EditMenu", "EditPasteItem", "&Incolla", "Shift+Ins", &TMainForm::PasteClipboard, ""},
        {"EditMenu", "Incollapaginada1", "Incolla pagina da...", "", &TMainForm::PastePageFrom, ""},
        {"EditMenu", "-", "", "", nullptr, ""},
        {"EditMenu", "Selezionabrano1", "Seleziona &tutto", "Ctrl+F2", &TMainForm::SelectAll, ""},
        {"SearchMenu", "Cerca1", "&Cerca...", "Ctrl+F", &TMainForm::Search, ""},
        {"SearchMenu", "Sostituisci1", "Cerca/&sostituisci...", "Ctrl+R", &TMainForm::SearchReplace, ""},
        {"SearchMenu", "Ripetinellapagina1", "Ripeti nella pagina", "F3", &TMainForm::RepeatInPage, ""},
        {"SearchMenu", "Ripetinellipertesto1", "Ripeti nell'ipertesto", "F4", &TMainForm::RepeatInHypertext, ""},
        {"SearchMenu", "Cercaperparolachiave1", "Cerca per parola chiave...", "Ctrl+F3", &TMainForm::SearchByKeyword, ""},
        {"InsertMenu", "Simbolo1", "Simbolo...", "Shift+F2", nullptr, ""},
        {"InsertMenu", "Immagine1", "&Immagine/mappa...", "Ctrl+I", nullptr, ""},
        {"InsertMenu", "Tabella1", "&Tabella...", "Ctrl+T", nullptr, ""},
        {"InsertMenu", "Cornicelibera1", "Cornice &libera...", "", nullptr, ""},
        {"InsertMenu", "Animazione1", "&Animazione/suono...", "", nullptr, ""},
        {"InsertMenu", "Embed1", "Embed/Java/ActiveX...", "", nullptr, ""},
        {"InsertMenu", "Componente1", "Componente personalizzato...", "", nullptr, ""},
        {"InsertMenu", "-", "", "", nullptr, ""},
        {"InsertMenu", "Filesditesto1", "File di testo...", "", nullptr, ""},
        {"InsertMenu", "Nuovapagina1", "Nuova pagina", "Ctrl+Shift+N", nullptr, ""},
        {"InsertMenu", "-", "", "", nullptr, ""},
        {"InsertMenu", "Autocollegamento1", "Autocollegamento", "Shift+F6", nullptr, ""},
        {"InsertMenu", "Collegamento1", "&Collegamento...", "Ctrl+F5", &TMainForm::LinkSelection, ""},
        {"InsertMenu", "Collegamentospeciale1", "Collegamento &speciale...", "F5", nullptr, ""},
        {"InsertMenu", "Ancora1", "&Ancora", "Shift+F5", nullptr, ""},
        {"FormatMenu", "Carattere1", "&Carattere...", "", nullptr, ""},
        {"FormatMenu", "Normale1", "N&ormale", "", nullptr, "", Position(kPositionNormal)},
        {"FormatMenu", "Apice1", "&Apice", "", nullptr, "", Position(kPositionSuperscript)},
        {"FormatMenu", "Pedice1", "&Pedice", "", nullptr, "", Position(kPositionSubscript)},
        {"FormatMenu", "-", "", "", nullptr, ""},
        {"FormatMenu", "Stili1", "&Stili...", "", nullptr, ""},
        {"FormatMenu", "Proprietacollegamento1", "Propriet\xe0" " collegamento...", "", nullptr, ""},
        {"FormatMenu", "Seguicollegamento1", "Segui colle&gamento (doppio clic)", "F9", &TMainForm::FollowLinkAtCaret, "a"},
        {"ImageMenu", "Zoom100", "100%", "", &TMainForm::ZoomImage100, "e"},
        {"ImageMenu", "Zoom50", "50%", "", &TMainForm::ZoomImage50, "e"},
        {"ImageMenu", "Aggiungizona1", "Aggiungi zona cliccabile", "", &TMainForm::AddClickArea, "e"},
        {"ImageMenu", "Cancellazona1", "Cancella zona cliccabile", "", &TMainForm::DeleteClickArea, "e"},
        {"FormatMenu", "Proprietapagina1", "Propriet\xe0" " pagina...", "Ctrl+F11", nullptr, ""},
        {"FormatMenu", "-", "", "", nullptr, ""},
        {"FormatMenu", "Salvalayoutcornici1", "Salva layout cornici...", "", &TMainForm::SaveFrameLayout, ""},
        {"FormatMenu", "Caricalayoutcornici1", "Carica layout cornici...", "", &TMainForm::LoadFrameLayout, ""},
        {"HypertextMenu", "Copertina1", "&Copertina", "", &TMainForm::GoToCover, "a"},
        {"HypertextMenu", "Indice1", "&Indice", "", &TMainForm::GoToContents, "a"},
        {"HypertextMenu", "-", "", "", nullptr, ""},
        {"HypertextMenu", "SolaLettura1", "Sola &lettura", "F11", &TMainForm::ToggleReadOnly, "ac"},
        {"HypertextMenu", "Mostracornici1", "Mostra cornici", "", &TMainForm::ToggleShowFrames, "ec"},
        {"HypertextMenu", "Ricaricapagina1", "Ricarica pagina", "", &TMainForm::ReloadPage, "p"},
        {"HypertextMenu", "-", "", "", nullptr, ""},
        {"HypertextMenu", "Paginaprecedente1", "Pagina &precedente", "", &TMainForm::HistoryPrevious, "a"},
        {"HypertextMenu", "Paginasuccessiva1", "Pagina &successiva", "", &TMainForm::HistoryNext, "a"},
        {"HypertextMenu", "Paginapiu1", "Pagina +1", "Ctrl++", &TMainForm::PagePlusOne, "a"},
        {"HypertextMenu", "Paginameno1", "Pagina -1", "Ctrl+-", &TMainForm::PageMinusOne, "a"},
        {"HypertextMenu", "@GoToPageMenu", "", "", nullptr, ""},
        {"HypertextMenu", "-", "", "", nullptr, ""},
        {"HypertextMenu", "Slides1", "Slides...", "", nullptr, ""},
        {"HypertextMenu", "Album1", "Album...", "F12", &TMainForm::ShowAlbum, ""},
        {"HypertextMenu", "Parolechiave1", "Parole chiave...", "", &TMainForm::ShowKeywords, "e"},
        {"HypertextMenu", "Proprietaipertesto1", "Propriet\xe0" " ipertesto...", "", nullptr, "e"},
        {"HypertextMenu", "Cancellapagine1", "Cancella pagine...", "", &TMainForm::ShowAlbumPages, "e"},
        {"GoToPageMenu", "Tuttelepagine1", "Tutte le pagine...", "", &TMainForm::ShowAllPages, ""},
        {"GoToPageMenu", "N37", "-", "", nullptr, ""},
        {"PublishMenu", "InternetFtp1", "Pubblica ipertesto via FTP...", "Ctrl+P", &TMainForm::PublishFtp, ""},
        {"PublishMenu", "@QuorMenu", "", "", nullptr, ""},
        {"QuorMenu", "InternetQuor1", "Pubblica su server Quor...", "", &TMainForm::PublishQuor, ""},
        {"QuorMenu", "PrendiQuor1", "Prendi ipertesto dal server Quor...", "", &TMainForm::GetHypertextFromNet, ""},
        {"QuorMenu", "ConfigurazioneQuor1", "Configurazione...", "", &TMainForm::QuorConfigurations, ""},
        {"QuorMenu", "CambiapasswordQuor1", "Cambia password...", "", &TMainForm::QuorChangePassword, ""},
        {"QuorMenu", "TrasferisciQuor1", "Trasferisci il file .uva via FTP...", "", &TMainForm::TransferHypertextFtp, ""},
        {"PublishMenu", "@BrowserMenu", "", "", nullptr, ""},
        {"PublishMenu", "EsportaHtml1", "Esporta Html...", "", &TMainForm::ExportPages, ""},
        {"PublishMenu", "Cdrom1", "Cd-Rom", "", nullptr, ""},
        {"BrowserMenu", "Paginacorrente1", "Pagina corrente nel browser predefinito", "Ctrl+A", &TMainForm::PreviewCurrentPage, "a"},
        {"BrowserMenu", "Tuttoipertesto1", "Tutto l'ipertesto nel browser predefinito", "", &TMainForm::PreviewAllPages, "a"},
        {"BrowserMenu", "N28", "-", "", nullptr, ""},
        {"BrowserMenu", "Opzionibrowser1", "Opzioni e impostazione altri browser...", "", nullptr, ""},
        {"ToolsMenu", "Controllopagina1", "Controllo ortografico pagina", "F7", &TMainForm::SpellCheckPage, ""},
        {"ToolsMenu", "Controlloipertesto1", "Controllo ortografico ipertesto", "Ctrl+F7", &TMainForm::SpellCheckHypertext, ""},
        {"ToolsMenu", "Barrestrumenti1", "Barre strumenti...", "", nullptr, ""},
        {"ToolsMenu", "Finestre1", "Finestre...", "Alt+0", nullptr, ""},
        {"ToolsMenu", "Opzioniprogramma1", "Opzioni programma...", "", &TMainForm::ShowProgramOptions, ""},
        {"HelpMenu", "Indice2", "&Indice", "", &TMainForm::Refocus, "a"},
        {"HelpMenu", "Aiutosu1", "&Aiuto su...", "", &TMainForm::Refocus, "a"},
        {"HelpMenu", "Informazioni1", "&Informazioni...", "", &TMainForm::ShowAbout, "a"},
        {"HelpMenu", "Presentazione1", "Presentazione rapida", "", nullptr, ""},
        {"HelpMenu", "Esempi1", "&Esempi", "", &TMainForm::OpenExamples, "a"},
        {"HelpMenu", "LealtreversionidiQuor1", "Le altre versioni di Quor", "", nullptr, ""},
    };
    // The same static vector is returned on every call. Its rows keep the order written above.
    return commands;
}

// Each toolbar gives its object name, its caption and a list of buttons in the CommandDef shape.
// The menu field of each button is empty, because a button belongs to the toolbar that holds it.
// Many buttons reuse a menu entry's handler, such as OpenFile, SaveAll or LinkSelection. The
// Formato and Paragrafi buttons with nullptr handlers act through their FormatCommand, and only
// these buttons carry one. ToolbarHistory has an empty list here. As with the menus, the vector is
// built once and shared by reference.
const std::vector<ToolbarDef>& MainFormToolbars()
{
    static const std::vector<ToolbarDef> toolbars = {
        {"ToolbarFile", "Principale", {
            {"", "BPrecedente", "Precedente", "", &TMainForm::HistoryPrevious, "a"},
            {"", "Bseguente", "Seguente", "", &TMainForm::HistoryNext, "a"},
            {"", "BFileOpen", "Apri", "", &TMainForm::OpenFile, "a"},
            {"", "BSaveAll", "Salva tutto", "", &TMainForm::SaveAll, "a"},
            {"", "BFileExport", "Esporta", "", &TMainForm::ExportPages, "e"},
            {"", "PrintButton", "Stampa", "", &TMainForm::PrintPages, "a"},
            {"", "EditButton", "Modifica", "", &TMainForm::ToggleEditButton, "ac"},
            {"", "BCopertina", "Copertina", "", &TMainForm::GoToCover, "a"},
            {"", "BIndice", "Indice", "", &TMainForm::GoToContents, "a"},
            {"", "KeySearchButton", "Parole chiave", "", &TMainForm::SearchByKeyword, "a"},
            {"", "NewButton", "Nuovo", "", &TMainForm::NewHypertext, "e"},
        }},
        {"ToolbarFormato", "Formato", {
            {"", "FontButton", "Carattere", "", nullptr, "e"},
            {"", "BoldButton", "G", "Ctrl+B", nullptr, "ec", Bit(kFontBold)},
            {"", "ItalicButton", "C", "", nullptr, "ec", Bit(kFontItalic)},
            {"", "UnderlineButton", "S", "Ctrl+U", nullptr, "ec", Bit(kFontUnderline)},
            {"", "LinkButton", "Collegamento", "", &TMainForm::LinkSelection, "e"},
        }},
        {"ToolbarParag", "Paragrafi", {
            {"", "LeftAlign", "Sinistra", "", nullptr, "ec", Align(kAlignLeft)},
            {"", "CenterAlign", "Centro", "", nullptr, "ec", Align(kAlignCentre)},
            {"", "RightAlign", "Destra", "", nullptr, "ec", Align(kAlignRight)},
            {"", "BulletsButton", "Punti", "", nullptr, "ec", Numbering(kNumberingBullet)},
            {"", "NumberButton", "Numeri", "", nullptr, "ec", Numbering(kNumberingNumbered)},
            {"", "RiduciRientroButton", "<<", "", nullptr, "e", Indent(-kIndentStepMm)},
            {"", "AumentaRientroButton", ">>", "", nullptr, "e", Indent(kIndentStepMm)},
        }},
        {"ToolBarImage", "Immagini", {
            {"", "ZoomButton100", "100%", "", &TMainForm::ZoomImage100, "e"},
            {"", "ZoomButton50", "50%", "", &TMainForm::ZoomImage50, "e"},
            {"", "AddZoneButton", "Aggiungi zona cliccabile", "", &TMainForm::AddClickArea, "e"},
            {"", "DeleteZoneButton", "Cancella zona cliccabile", "", &TMainForm::DeleteClickArea, "e"},
        }},
        {"ToolbarHistory", "Pagine visitate", {
        }},
        {"ToolbarEdit", "Pagina", {
            {"", "BfileImport", "Importa", "", &TMainForm::ImportPages, "e"},
            {"", "UndoButton", "Annulla", "", &TMainForm::Undo, "e"},
            {"", "UndoDrop", "Lista annullamenti", "", &TMainForm::ShowUndoList, "e"},
            {"", "RedoButton", "Ripeti", "", nullptr, ""},
            {"", "RedoDrop", "Lista ripetizioni", "", nullptr, ""},
            {"", "NuovaPagina", "Nuova pagina", "", &TMainForm::AddNewPageFrom, "e"},
            {"", "KeyPageButton", "Parole chiave pagina", "", &TMainForm::ShowKeywords, "e"},
        }},
        {"ToolbarTable", "Tabelle", {
            {"", "AggColonnaButton", "Aggiungi colonna", "", &TMainForm::AddTableColumn, "e"},
            {"", "AggRigaButton", "Aggiungi riga", "", &TMainForm::AddTableRow, "e"},
            {"", "CancColonnaButton", "Cancella colonna", "", &TMainForm::DeleteTableColumn, "e"},
            {"", "CancRigaButton", "Cancella riga", "", &TMainForm::DeleteTableRow, "e"},
        }},
    };
    // The same static vector is returned on every call, in the order written above.
    return toolbars;
}

} // namespace quor
