// The name constants and their creation and release in one order (the order
// of the table below), and the standard words of the object types.

#include "objects/names.h"

// Holds one shared name for each word the program looks up often, so that other code can use a
// ready-made TsNameRef instead of building one from text. The variables start as null and are
// filled by TsU_initialize_names, which walks kTsNameConstants and writes through the address in
// each row. TsU_finalize_names walks the same table, releases what was created and sets the
// variables back to null. Code that uses a constant must therefore run between those two calls.
// The plain C strings at the end take no part in this and can be used at any time.
TsNameRef TsN_msg = nullptr;
TsNameRef TsN_each = nullptr;
TsNameRef TsN_it = nullptr;
// The text behind this one is "Cancel" with a capital, unlike "msg", "each" and "it" before it.
// The table row alone decides spelling and case; the variable's name has no effect on it.
TsNameRef TsN_cancel = nullptr;
// This constant and the next two stand for a value, not for the word in their own name: the table
// gives them "helvetica", "Linux" and "7.0.1". To change such a value, edit its row; code that
// uses the constant then follows after the next initialization.
TsNameRef TsN_default_text_font = nullptr;
TsNameRef TsN_platform_string = nullptr;
TsNameRef TsN_version_string = nullptr;
TsNameRef TsN_metadata = nullptr;
TsNameRef TsN_runs = nullptr;
TsNameRef TsN_style = nullptr;
TsNameRef TsN_down = nullptr;
TsNameRef TsN_up = nullptr;
// This is the name made of the five letters "empty", not a name without characters. A null
// TsN_empty means something else again: that the name has not been created or has been released.
TsNameRef TsN_empty = nullptr;
TsNameRef TsN_files = nullptr;
TsNameRef TsN_image = nullptr;
TsNameRef TsN_objects = nullptr;
TsNameRef TsN_private = nullptr;
TsNameRef TsN_text = nullptr;
TsNameRef TsN_styles = nullptr;
TsNameRef TsN_rtf = nullptr;
TsNameRef TsN_html = nullptr;
TsNameRef TsN_browser = nullptr;
// The text has a space, "command line", as do "helper application" and "standalone application"
// below. An underscore in a variable may stand for a space, a capital or nothing at all in the
// text, so look up the row before relying on a spelling.
TsNameRef TsN_command_line = nullptr;
TsNameRef TsN_development = nullptr;
TsNameRef TsN_helper_application = nullptr;
TsNameRef TsN_installer = nullptr;
TsNameRef TsN_mobile = nullptr;
TsNameRef TsN_player = nullptr;
TsNameRef TsN_server = nullptr;
TsNameRef TsN_standalone_application = nullptr;
TsNameRef TsN_all = nullptr;
// Here the underscore stands for nothing: the text is "autokey", in one piece and in lower case.
// TsN_high_level is treated the same way and gives "highlevel".
TsNameRef TsN_auto_key = nullptr;
TsNameRef TsN_disk = nullptr;
TsNameRef TsN_activate = nullptr;
TsNameRef TsN_high_level = nullptr;
TsNameRef TsN_system = nullptr;
TsNameRef TsN_ansi = nullptr;
TsNameRef TsN_arabic = nullptr;
TsNameRef TsN_bulgarian = nullptr;
TsNameRef TsN_chinese = nullptr;
TsNameRef TsN_english = nullptr;
TsNameRef TsN_greek = nullptr;
TsNameRef TsN_hebrew = nullptr;
TsNameRef TsN_japanese = nullptr;
TsNameRef TsN_korean = nullptr;
TsNameRef TsN_lithuanian = nullptr;
TsNameRef TsN_polish = nullptr;
TsNameRef TsN_roman = nullptr;
TsNameRef TsN_russian = nullptr;
// The text is "simpleChinese", the one spelling with an inner capital in the run from "ansi" to
// "vietnamese"; the others there are all lower case.
TsNameRef TsN_simple_chinese = nullptr;
TsNameRef TsN_thai = nullptr;
TsNameRef TsN_turkish = nullptr;
TsNameRef TsN_ukrainian = nullptr;
TsNameRef TsN_unicode = nullptr;
TsNameRef TsN_utf8 = nullptr;
TsNameRef TsN_vietnamese = nullptr;
// This name and the next have a single character as their text, "w" and "*". The suffix in the
// variable's name is not part of it.
TsNameRef TsN_w_char = nullptr;
TsNameRef TsN_asterisk_char = nullptr;
TsNameRef TsN_plain = nullptr;
TsNameRef TsN_bold = nullptr;
TsNameRef TsN_italic = nullptr;
// The text is "bold-italic", joined by a hyphen. It is a name of its own with its own row, not put
// together from TsN_bold and TsN_italic, so a change to either of those leaves it as it is.
TsNameRef TsN_bold_italic = nullptr;
TsNameRef TsN_unknown = nullptr;
TsNameRef TsN_x86 = nullptr;
TsNameRef TsN_x86_64 = nullptr;
// The processor words do not share one style: this one is "Motorola PowerPC" with a space and
// capitals, TsN_arm is "ARM", while "x86", "x86_64" and "i386" are in lower case. In "x86_64" the
// underscore is really part of the text.
TsNameRef TsN_motorola_powerpc = nullptr;
TsNameRef TsN_i386 = nullptr;
TsNameRef TsN_arm = nullptr;
// The texts are "local Mac" and "local Win32", which differ from the "Mac OS" and "Win32" of
// TsN_mac_os and TsN_win32 further down. The two pairs are separate names and cannot stand in for
// each other.
TsNameRef TsN_local_mac = nullptr;
TsNameRef TsN_local_win32 = nullptr;
TsNameRef TsN_android = nullptr;
TsNameRef TsN_iphone = nullptr;
TsNameRef TsN_wince = nullptr;
TsNameRef TsN_mac_os = nullptr;
TsNameRef TsN_win32 = nullptr;
TsNameRef TsN_done = nullptr;
// From here to TsN_directcolor the texts are the visual classes of the X Window System, with that
// system's capitals: "StaticGray", "GrayScale", "StaticColor", "PseudoColor", "TrueColor" and
// "DirectColor". The variables run the words together, so the capitals show only in the table.
TsNameRef TsN_staticgray = nullptr;
TsNameRef TsN_grayscale = nullptr;
TsNameRef TsN_staticcolor = nullptr;
TsNameRef TsN_pseudocolor = nullptr;
TsNameRef TsN_truecolor = nullptr;
TsNameRef TsN_directcolor = nullptr;
TsNameRef TsN_bounds = nullptr;
TsNameRef TsN_pixels = nullptr;
// The text is the two words "opaque pixels", so it needs quoting as a whole wherever it is
// compared with typed text.
TsNameRef TsN_opaque_pixels = nullptr;
TsNameRef TsN_desktop = nullptr;
TsNameRef TsN_documents = nullptr;
TsNameRef TsN_engine = nullptr;
TsNameRef TsN_fonts = nullptr;
TsNameRef TsN_home = nullptr;
TsNameRef TsN_start = nullptr;
TsNameRef TsN_temporary = nullptr;
TsNameRef TsN_support = nullptr;
// This word and the next three begin with a capital ("Apple", "Control", "Extension",
// "Preferences"), whereas the words from "desktop" to "support" just before them are in lower
// case.
TsNameRef TsN_apple = nullptr;
TsNameRef TsN_control = nullptr;
TsNameRef TsN_extension = nullptr;
TsNameRef TsN_preferences = nullptr;
TsNameRef TsN_unhandled = nullptr;
TsNameRef TsN_handled = nullptr;
TsNameRef TsN_passed = nullptr;
// Titles and short words alternate from here: "Page Setup Dialog" then "pagesetup", "Print Dialog"
// then "printer", "Color Chooser" then "color", "File Selector" then "file". The title has
// capitals and spaces and the short word has neither, so taking the wrong one of a pair still
// compiles but gives a different text.
TsNameRef TsN_page_setup_dialog = nullptr;
TsNameRef TsN_pagesetup = nullptr;
TsNameRef TsN_print_dialog = nullptr;
TsNameRef TsN_printer = nullptr;
TsNameRef TsN_color_chooser = nullptr;
TsNameRef TsN_color = nullptr;
TsNameRef TsN_file_selector = nullptr;
TsNameRef TsN_file = nullptr;
TsNameRef TsN_folder = nullptr;
TsNameRef TsN_folders = nullptr;
TsNameRef TsN_answer_dialog = nullptr;
TsNameRef TsN_ask_dialog = nullptr;
TsNameRef TsN_clear = nullptr;
TsNameRef TsN_effect = nullptr;
TsNameRef TsN_error = nullptr;
TsNameRef TsN_information = nullptr;
TsNameRef TsN_password = nullptr;
TsNameRef TsN_program = nullptr;
TsNameRef TsN_question = nullptr;
TsNameRef TsN_record = nullptr;
TsNameRef TsN_titled = nullptr;
TsNameRef TsN_warning = nullptr;
// The text is "Message Box", which cannot be guessed from the variable. The same holds for
// TsN_hcstat below, whose text is "HyperCard Import Status".
TsNameRef TsN_messagename = nullptr;
TsNameRef TsN_hcstat = nullptr;
// The texts from here on are mostly in camel case with a small first letter, so that
// TsM_apple_event gives "appleEvent" and TsM_mouse_double_down gives "mouseDoubleDown". The
// exceptions are noted where they occur, since working a text out from its variable would get them
// wrong.
TsNameRef TsM_apple_event = nullptr;
TsNameRef TsM_arrow_key = nullptr;
TsNameRef TsM_assert_error = nullptr;
TsNameRef TsM_backspace_key = nullptr;
TsNameRef TsM_close_background = nullptr;
TsNameRef TsM_close_card = nullptr;
TsNameRef TsM_close_control = nullptr;
TsNameRef TsM_close_field = nullptr;
TsNameRef TsM_close_stack = nullptr;
TsNameRef TsM_close_stack_request = nullptr;
TsNameRef TsM_color_changed = nullptr;
TsNameRef TsM_command_key_down = nullptr;
TsNameRef TsM_control_key_down = nullptr;
TsNameRef TsM_copy_key = nullptr;
TsNameRef TsM_current_time_changed = nullptr;
TsNameRef TsM_cut_key = nullptr;
TsNameRef TsM_debug_str = nullptr;
TsNameRef TsM_delete_background = nullptr;
TsNameRef TsM_delete_button = nullptr;
TsNameRef TsM_delete_card = nullptr;
// Abbreviations keep all their capitals in the text: this one is "deleteEPS", TsM_delete_url is
// "deleteURL" and TsM_get_cached_urls is "getCachedURLs", with a small plural s.
TsNameRef TsM_delete_eps = nullptr;
TsNameRef TsM_delete_field = nullptr;
TsNameRef TsM_delete_graphic = nullptr;
TsNameRef TsM_delete_group = nullptr;
TsNameRef TsM_delete_image = nullptr;
TsNameRef TsM_delete_key = nullptr;
TsNameRef TsM_delete_scrollbar = nullptr;
TsNameRef TsM_delete_player = nullptr;
TsNameRef TsM_delete_stack = nullptr;
TsNameRef TsM_delete_widget = nullptr;
TsNameRef TsM_delete_url = nullptr;
TsNameRef TsM_desktop_changed = nullptr;
TsNameRef TsM_drag_drop = nullptr;
TsNameRef TsM_drag_end = nullptr;
TsNameRef TsM_drag_enter = nullptr;
TsNameRef TsM_drag_leave = nullptr;
TsNameRef TsM_drag_move = nullptr;
TsNameRef TsM_drag_start = nullptr;
TsNameRef TsM_edit_script = nullptr;
TsNameRef TsM_enter_in_field = nullptr;
TsNameRef TsM_enter_key = nullptr;
TsNameRef TsM_error_dialog = nullptr;
TsNameRef TsM_escape_key = nullptr;
TsNameRef TsM_eval = nullptr;
TsNameRef TsM_exit_field = nullptr;
TsNameRef TsM_focus_in = nullptr;
TsNameRef TsM_focus_out = nullptr;
TsNameRef TsM_function_key = nullptr;
TsNameRef TsM_get_cached_urls = nullptr;
TsNameRef TsM_get_url = nullptr;
TsNameRef TsM_get_url_status = nullptr;
TsNameRef TsM_gradient_edit_ended = nullptr;
TsNameRef TsM_gradient_edit_started = nullptr;
TsNameRef TsM_help = nullptr;
TsNameRef TsM_hot_spot_clicked = nullptr;
TsNameRef TsM_icon_menu_pick = nullptr;
TsNameRef TsM_icon_menu_opening = nullptr;
TsNameRef TsM_status_icon_menu_pick = nullptr;
TsNameRef TsM_status_icon_menu_opening = nullptr;
TsNameRef TsM_status_icon_click = nullptr;
TsNameRef TsM_status_icon_double_click = nullptr;
TsNameRef TsM_iconify_stack = nullptr;
TsNameRef TsM_id_changed = nullptr;
TsNameRef TsM_idle = nullptr;
// The digits of the next two belong to their texts, "internal2" and "internal3". All three are
// independent names, and none is derived from another at run time.
TsNameRef TsM_internal = nullptr;
TsNameRef TsM_internal2 = nullptr;
TsNameRef TsM_internal3 = nullptr;
TsNameRef TsM_key_down = nullptr;
TsNameRef TsM_key_up = nullptr;
TsNameRef TsM_keyboard_activated = nullptr;
TsNameRef TsM_keyboard_deactivated = nullptr;
TsNameRef TsM_library_stack = nullptr;
TsNameRef TsM_link_clicked = nullptr;
TsNameRef TsM_load_url = nullptr;
TsNameRef TsM_main_stack_changed = nullptr;
// The text is "_mainStacksChanged", with a leading underscore that the variable does not show.
// Only that underscore and the plural s set it apart from the "mainStackChanged" of the line
// before, so the two are easily mixed up.
TsNameRef TsM_main_stacks_changed = nullptr;
TsNameRef TsM_menu_pick = nullptr;
TsNameRef TsM_message = nullptr;
TsNameRef TsM_message_handled = nullptr;
TsNameRef TsM_message_not_handled = nullptr;
TsNameRef TsM_mouse_double_down = nullptr;
TsNameRef TsM_mouse_double_up = nullptr;
TsNameRef TsM_mouse_down = nullptr;
TsNameRef TsM_mouse_down_in_backdrop = nullptr;
TsNameRef TsM_mouse_enter = nullptr;
TsNameRef TsM_mouse_leave = nullptr;
TsNameRef TsM_mouse_move = nullptr;
TsNameRef TsM_mouse_release = nullptr;
TsNameRef TsM_mouse_still_down = nullptr;
TsNameRef TsM_mouse_up = nullptr;
TsNameRef TsM_mouse_up_in_backdrop = nullptr;
TsNameRef TsM_mouse_within = nullptr;
TsNameRef TsM_move_control = nullptr;
TsNameRef TsM_move_stack = nullptr;
TsNameRef TsM_move_stopped = nullptr;
TsNameRef TsM_movie_touched = nullptr;
TsNameRef TsM_name_changed = nullptr;
TsNameRef TsM_new_background = nullptr;
TsNameRef TsM_new_card = nullptr;
TsNameRef TsM_new_stack = nullptr;
TsNameRef TsM_new_tool = nullptr;
TsNameRef TsM_node_changed = nullptr;
TsNameRef TsM_object_selection_ended = nullptr;
TsNameRef TsM_object_selection_started = nullptr;
TsNameRef TsM_open_background = nullptr;
TsNameRef TsM_open_card = nullptr;
TsNameRef TsM_open_control = nullptr;
TsNameRef TsM_open_field = nullptr;
TsNameRef TsM_open_stack = nullptr;
TsNameRef TsM_option_key_down = nullptr;
TsNameRef TsM_paste_key = nullptr;
TsNameRef TsM_play_paused = nullptr;
TsNameRef TsM_play_rate_changed = nullptr;
TsNameRef TsM_play_started = nullptr;
TsNameRef TsM_play_stopped = nullptr;
TsNameRef TsM_post_url = nullptr;
// The variable writes "preopen" as one word but the text has a capital in the middle,
// "preOpenBackground". The card, control and stack forms that follow do the same.
TsNameRef TsM_preopen_background = nullptr;
TsNameRef TsM_preopen_card = nullptr;
TsNameRef TsM_preopen_control = nullptr;
TsNameRef TsM_preopen_stack = nullptr;
TsNameRef TsM_property_changed = nullptr;
TsNameRef TsM_put_url = nullptr;
// The text "QTDebugStr" begins with capitals, unlike its neighbours, and is a different name from
// the "debugStr" of TsM_debug_str.
TsNameRef TsM_qtdebugstr = nullptr;
TsNameRef TsM_raw_key_down = nullptr;
TsNameRef TsM_raw_key_up = nullptr;
TsNameRef TsM_relaunch = nullptr;
TsNameRef TsM_release_stack = nullptr;
TsNameRef TsM_reload_stack = nullptr;
TsNameRef TsM_resize_control = nullptr;
TsNameRef TsM_resize_control_ended = nullptr;
TsNameRef TsM_resize_control_started = nullptr;
TsNameRef TsM_resize_stack = nullptr;
TsNameRef TsM_resolution_error = nullptr;
TsNameRef TsM_resume = nullptr;
TsNameRef TsM_resume_stack = nullptr;
TsNameRef TsM_return_in_field = nullptr;
TsNameRef TsM_return_key = nullptr;
TsNameRef TsM_save_stack_request = nullptr;
// The text is "scriptParsingError", not the "scriptError" that the variable suggests. The next
// constant, "scriptExecutionError", does follow its variable.
TsNameRef TsM_script_error = nullptr;
TsNameRef TsM_script_execution_error = nullptr;
TsNameRef TsM_scrollbar_beginning = nullptr;
TsNameRef TsM_scrollbar_drag = nullptr;
TsNameRef TsM_scrollbar_end = nullptr;
// The shortened endings are in the texts too: "scrollbarLineDec", "scrollbarLineInc",
// "scrollbarPageDec" and "scrollbarPageInc".
TsNameRef TsM_scrollbar_line_dec = nullptr;
TsNameRef TsM_scrollbar_line_inc = nullptr;
TsNameRef TsM_scrollbar_page_dec = nullptr;
TsNameRef TsM_scrollbar_page_inc = nullptr;
TsNameRef TsM_selected_object_changed = nullptr;
TsNameRef TsM_selection_changed = nullptr;
TsNameRef TsM_shell = nullptr;
TsNameRef TsM_signal = nullptr;
TsNameRef TsM_shut_down = nullptr;
TsNameRef TsM_shut_down_request = nullptr;
TsNameRef TsM_socket_error = nullptr;
TsNameRef TsM_socket_closed = nullptr;
TsNameRef TsM_socket_timeout = nullptr;
TsNameRef TsM_start_up = nullptr;
TsNameRef TsM_suspend = nullptr;
TsNameRef TsM_suspend_stack = nullptr;
TsNameRef TsM_tab_key = nullptr;
TsNameRef TsM_text_changed = nullptr;
TsNameRef TsM_trace = nullptr;
TsNameRef TsM_trace_break = nullptr;
TsNameRef TsM_trace_done = nullptr;
TsNameRef TsM_trace_error = nullptr;
TsNameRef TsM_undo_changed = nullptr;
TsNameRef TsM_undo_key = nullptr;
TsNameRef TsM_uniconify_stack = nullptr;
TsNameRef TsM_unload_url = nullptr;
TsNameRef TsM_update_screen = nullptr;
// The variable is shortened but the text is not: it reads "updateVariable".
TsNameRef TsM_update_var = nullptr;

namespace
{
// One row of the table, tying a global variable to the text its name is made from. A row owns
// neither: the variable outlives the table's use, and the text is a string literal that is not to
// be freed.
struct TsNameConstant
{
    // The address of the variable, not its value, because the value is still null when the table
    // is set up. It also lets both loops change the variable although the row itself is const.
    TsNameRef *name;
    // A literal ending in a zero character, as the creating call takes no length.
    const char *text;
};

// Both loops run over this table alone, so a new constant needs a row here as well as its variable
// above. A variable without a row still compiles but stays null for the whole run. Give each
// variable one row only: with two, the second creation would overwrite the first name, and just
// one of them would be left to release. The rows hold only addresses and literals, so the table is
// ready before any function runs.
const TsNameConstant kTsNameConstants[] = {
    {&TsN_msg, "msg"},
    {&TsN_each, "each"},
    {&TsN_it, "it"},
    {&TsN_cancel, "Cancel"},
    {&TsN_default_text_font, "helvetica"},
    {&TsN_platform_string, "Linux"},
    {&TsN_version_string, "7.0.1"},
    {&TsN_metadata, "metadata"},
    {&TsN_runs, "runs"},
    {&TsN_style, "style"},
    {&TsN_down, "down"},
    {&TsN_up, "up"},
    {&TsN_empty, "empty"},
    {&TsN_files, "files"},
    {&TsN_image, "image"},
    {&TsN_objects, "objects"},
    {&TsN_private, "private"},
    {&TsN_text, "text"},
    {&TsN_styles, "styles"},
    {&TsN_rtf, "rtf"},
    {&TsN_html, "html"},
    {&TsN_browser, "browser"},
    {&TsN_command_line, "command line"},
    {&TsN_development, "development"},
    {&TsN_helper_application, "helper application"},
    {&TsN_installer, "installer"},
    {&TsN_mobile, "mobile"},
    {&TsN_player, "player"},
    {&TsN_server, "server"},
    {&TsN_standalone_application, "standalone application"},
    {&TsN_all, "all"},
    {&TsN_auto_key, "autokey"},
    {&TsN_disk, "disk"},
    {&TsN_activate, "activate"},
    {&TsN_high_level, "highlevel"},
    {&TsN_system, "system"},
    {&TsN_ansi, "ansi"},
    {&TsN_arabic, "arabic"},
    {&TsN_bulgarian, "bulgarian"},
    {&TsN_chinese, "chinese"},
    {&TsN_english, "english"},
    {&TsN_greek, "greek"},
    {&TsN_hebrew, "hebrew"},
    {&TsN_japanese, "japanese"},
    {&TsN_korean, "korean"},
    {&TsN_lithuanian, "lithuanian"},
    {&TsN_polish, "polish"},
    {&TsN_roman, "roman"},
    {&TsN_russian, "russian"},
    {&TsN_simple_chinese, "simpleChinese"},
    {&TsN_thai, "thai"},
    {&TsN_turkish, "turkish"},
    {&TsN_ukrainian, "ukrainian"},
    {&TsN_unicode, "unicode"},
    {&TsN_utf8, "utf8"},
    {&TsN_vietnamese, "vietnamese"},
    {&TsN_w_char, "w"},
    {&TsN_asterisk_char, "*"},
    {&TsN_plain, "plain"},
    {&TsN_bold, "bold"},
    {&TsN_italic, "italic"},
    {&TsN_bold_italic, "bold-italic"},
    {&TsN_unknown, "unknown"},
    {&TsN_x86, "x86"},
    {&TsN_x86_64, "x86_64"},
    {&TsN_motorola_powerpc, "Motorola PowerPC"},
    {&TsN_i386, "i386"},
    {&TsN_arm, "ARM"},
    {&TsN_local_mac, "local Mac"},
    {&TsN_local_win32, "local Win32"},
    {&TsN_android, "android"},
    {&TsN_iphone, "iphone"},
    {&TsN_wince, "wince"},
    {&TsN_mac_os, "Mac OS"},
    {&TsN_win32, "Win32"},
    {&TsN_done, "done"},
    {&TsN_staticgray, "StaticGray"},
    {&TsN_grayscale, "GrayScale"},
    {&TsN_staticcolor, "StaticColor"},
    {&TsN_pseudocolor, "PseudoColor"},
    {&TsN_truecolor, "TrueColor"},
    {&TsN_directcolor, "DirectColor"},
    {&TsN_bounds, "bounds"},
    {&TsN_pixels, "pixels"},
    {&TsN_opaque_pixels, "opaque pixels"},
    {&TsN_desktop, "desktop"},
    {&TsN_documents, "documents"},
    {&TsN_engine, "engine"},
    {&TsN_fonts, "fonts"},
    {&TsN_home, "home"},
    {&TsN_start, "start"},
    {&TsN_temporary, "temporary"},
    {&TsN_support, "support"},
    {&TsN_apple, "Apple"},
    {&TsN_control, "Control"},
    {&TsN_extension, "Extension"},
    {&TsN_preferences, "Preferences"},
    {&TsN_unhandled, "unhandled"},
    {&TsN_handled, "handled"},
    {&TsN_passed, "passed"},
    {&TsN_page_setup_dialog, "Page Setup Dialog"},
    {&TsN_pagesetup, "pagesetup"},
    {&TsN_print_dialog, "Print Dialog"},
    {&TsN_printer, "printer"},
    {&TsN_color_chooser, "Color Chooser"},
    {&TsN_color, "color"},
    {&TsN_file_selector, "File Selector"},
    {&TsN_file, "file"},
    {&TsN_folder, "folder"},
    {&TsN_folders, "folders"},
    {&TsN_answer_dialog, "Answer Dialog"},
    {&TsN_ask_dialog, "Ask Dialog"},
    {&TsN_clear, "clear"},
    {&TsN_effect, "effect"},
    {&TsN_error, "error"},
    {&TsN_information, "information"},
    {&TsN_password, "password"},
    {&TsN_program, "program"},
    {&TsN_question, "question"},
    {&TsN_record, "record"},
    {&TsN_titled, "titled"},
    {&TsN_warning, "warning"},
    {&TsN_messagename, "Message Box"},
    {&TsN_hcstat, "HyperCard Import Status"},
    {&TsM_apple_event, "appleEvent"},
    {&TsM_arrow_key, "arrowKey"},
    {&TsM_assert_error, "assertError"},
    {&TsM_backspace_key, "backspaceKey"},
    {&TsM_close_background, "closeBackground"},
    {&TsM_close_card, "closeCard"},
    {&TsM_close_control, "closeControl"},
    {&TsM_close_field, "closeField"},
    {&TsM_close_stack, "closeStack"},
    {&TsM_close_stack_request, "closeStackRequest"},
    {&TsM_color_changed, "colorChanged"},
    {&TsM_command_key_down, "commandKeyDown"},
    {&TsM_control_key_down, "controlKeyDown"},
    {&TsM_copy_key, "copyKey"},
    {&TsM_current_time_changed, "currentTimeChanged"},
    {&TsM_cut_key, "cutKey"},
    {&TsM_debug_str, "debugStr"},
    {&TsM_delete_background, "deleteBackground"},
    {&TsM_delete_button, "deleteButton"},
    {&TsM_delete_card, "deleteCard"},
    {&TsM_delete_eps, "deleteEPS"},
    {&TsM_delete_field, "deleteField"},
    {&TsM_delete_graphic, "deleteGraphic"},
    {&TsM_delete_group, "deleteGroup"},
    {&TsM_delete_image, "deleteImage"},
    {&TsM_delete_key, "deleteKey"},
    {&TsM_delete_scrollbar, "deleteScrollbar"},
    {&TsM_delete_player, "deletePlayer"},
    {&TsM_delete_stack, "deleteStack"},
    {&TsM_delete_widget, "deleteWidget"},
    {&TsM_delete_url, "deleteURL"},
    {&TsM_desktop_changed, "desktopChanged"},
    {&TsM_drag_drop, "dragDrop"},
    {&TsM_drag_end, "dragEnd"},
    {&TsM_drag_enter, "dragEnter"},
    {&TsM_drag_leave, "dragLeave"},
    {&TsM_drag_move, "dragMove"},
    {&TsM_drag_start, "dragStart"},
    {&TsM_edit_script, "editScript"},
    {&TsM_enter_in_field, "enterInField"},
    {&TsM_enter_key, "enterKey"},
    {&TsM_error_dialog, "errorDialog"},
    {&TsM_escape_key, "escapeKey"},
    {&TsM_eval, "eval"},
    {&TsM_exit_field, "exitField"},
    {&TsM_focus_in, "focusIn"},
    {&TsM_focus_out, "focusOut"},
    {&TsM_function_key, "functionKey"},
    {&TsM_get_cached_urls, "getCachedURLs"},
    {&TsM_get_url, "getURL"},
    {&TsM_get_url_status, "getURLStatus"},
    {&TsM_gradient_edit_ended, "gradientEditEnded"},
    {&TsM_gradient_edit_started, "gradientEditStarted"},
    {&TsM_help, "help"},
    {&TsM_hot_spot_clicked, "hotSpotClicked"},
    {&TsM_icon_menu_pick, "iconMenuPick"},
    {&TsM_icon_menu_opening, "iconMenuOpening"},
    {&TsM_status_icon_menu_pick, "statusIconMenuPick"},
    {&TsM_status_icon_menu_opening, "statusIconMenuOpening"},
    {&TsM_status_icon_click, "statusIconClick"},
    {&TsM_status_icon_double_click, "statusIconDoubleClick"},
    {&TsM_iconify_stack, "iconifyStack"},
    {&TsM_id_changed, "idChanged"},
    {&TsM_idle, "idle"},
    {&TsM_internal, "internal"},
    {&TsM_internal2, "internal2"},
    {&TsM_internal3, "internal3"},
    {&TsM_key_down, "keyDown"},
    {&TsM_key_up, "keyUp"},
    {&TsM_keyboard_activated, "keyboardActivated"},
    {&TsM_keyboard_deactivated, "keyboardDeactivated"},
    {&TsM_library_stack, "libraryStack"},
    {&TsM_link_clicked, "linkClicked"},
    {&TsM_load_url, "loadURL"},
    {&TsM_main_stack_changed, "mainStackChanged"},
    {&TsM_main_stacks_changed, "_mainStacksChanged"},
    {&TsM_menu_pick, "menuPick"},
    {&TsM_message, "message"},
    {&TsM_message_handled, "messageHandled"},
    {&TsM_message_not_handled, "messageNotHandled"},
    {&TsM_mouse_double_down, "mouseDoubleDown"},
    {&TsM_mouse_double_up, "mouseDoubleUp"},
    {&TsM_mouse_down, "mouseDown"},
    {&TsM_mouse_down_in_backdrop, "mouseDownInBackdrop"},
    {&TsM_mouse_enter, "mouseEnter"},
    {&TsM_mouse_leave, "mouseLeave"},
    {&TsM_mouse_move, "mouseMove"},
    {&TsM_mouse_release, "mouseRelease"},
    {&TsM_mouse_still_down, "mouseStillDown"},
    {&TsM_mouse_up, "mouseUp"},
    {&TsM_mouse_up_in_backdrop, "mouseUpInBackdrop"},
    {&TsM_mouse_within, "mouseWithin"},
    {&TsM_move_control, "moveControl"},
    {&TsM_move_stack, "moveStack"},
    {&TsM_move_stopped, "moveStopped"},
    {&TsM_movie_touched, "movieTouched"},
    {&TsM_name_changed, "nameChanged"},
    {&TsM_new_background, "newBackground"},
    {&TsM_new_card, "newCard"},
    {&TsM_new_stack, "newStack"},
    {&TsM_new_tool, "newTool"},
    {&TsM_node_changed, "nodeChanged"},
    {&TsM_object_selection_ended, "objectSelectionEnded"},
    {&TsM_object_selection_started, "objectSelectionStarted"},
    {&TsM_open_background, "openBackground"},
    {&TsM_open_card, "openCard"},
    {&TsM_open_control, "openControl"},
    {&TsM_open_field, "openField"},
    {&TsM_open_stack, "openStack"},
    {&TsM_option_key_down, "optionKeyDown"},
    {&TsM_paste_key, "pasteKey"},
    {&TsM_play_paused, "playPaused"},
    {&TsM_play_rate_changed, "playRateChanged"},
    {&TsM_play_started, "playStarted"},
    {&TsM_play_stopped, "playStopped"},
    {&TsM_post_url, "postURL"},
    {&TsM_preopen_background, "preOpenBackground"},
    {&TsM_preopen_card, "preOpenCard"},
    {&TsM_preopen_control, "preOpenControl"},
    {&TsM_preopen_stack, "preOpenStack"},
    {&TsM_property_changed, "propertyChanged"},
    {&TsM_put_url, "putURL"},
    {&TsM_qtdebugstr, "QTDebugStr"},
    {&TsM_raw_key_down, "rawKeyDown"},
    {&TsM_raw_key_up, "rawKeyUp"},
    {&TsM_relaunch, "relaunch"},
    {&TsM_release_stack, "releaseStack"},
    {&TsM_reload_stack, "reloadStack"},
    {&TsM_resize_control, "resizeControl"},
    {&TsM_resize_control_ended, "resizeControlEnded"},
    {&TsM_resize_control_started, "resizeControlStarted"},
    {&TsM_resize_stack, "resizeStack"},
    {&TsM_resolution_error, "resolutionError"},
    {&TsM_resume, "resume"},
    {&TsM_resume_stack, "resumeStack"},
    {&TsM_return_in_field, "returnInField"},
    {&TsM_return_key, "returnKey"},
    {&TsM_save_stack_request, "saveStackRequest"},
    {&TsM_script_error, "scriptParsingError"},
    {&TsM_script_execution_error, "scriptExecutionError"},
    {&TsM_scrollbar_beginning, "scrollbarBeginning"},
    {&TsM_scrollbar_drag, "scrollbarDrag"},
    {&TsM_scrollbar_end, "scrollbarEnd"},
    {&TsM_scrollbar_line_dec, "scrollbarLineDec"},
    {&TsM_scrollbar_line_inc, "scrollbarLineInc"},
    {&TsM_scrollbar_page_dec, "scrollbarPageDec"},
    {&TsM_scrollbar_page_inc, "scrollbarPageInc"},
    {&TsM_selected_object_changed, "selectedObjectChanged"},
    {&TsM_selection_changed, "selectionChanged"},
    {&TsM_shell, "shell"},
    {&TsM_signal, "signal"},
    {&TsM_shut_down, "shutDown"},
    {&TsM_shut_down_request, "shutDownRequest"},
    {&TsM_socket_error, "socketError"},
    {&TsM_socket_closed, "socketClosed"},
    {&TsM_socket_timeout, "socketTimeout"},
    {&TsM_start_up, "startUp"},
    {&TsM_suspend, "suspend"},
    {&TsM_suspend_stack, "suspendStack"},
    {&TsM_tab_key, "tabKey"},
    {&TsM_text_changed, "textChanged"},
    {&TsM_trace, "trace"},
    {&TsM_trace_break, "traceBreak"},
    {&TsM_trace_done, "traceDone"},
    {&TsM_trace_error, "traceError"},
    {&TsM_undo_changed, "undoChanged"},
    {&TsM_undo_key, "undoKey"},
    {&TsM_uniconify_stack, "uniconifyStack"},
    {&TsM_unload_url, "unloadURL"},
    {&TsM_update_screen, "updateScreen"},
    {&TsM_update_var, "updateVariable"},
};
}

// Must run before the first use of a constant, and not twice without TsU_finalize_names in
// between, because it overwrites the variables without releasing what they hold. It returns
// nothing: a name that could not be created shows only as a null variable, and the loop goes on
// with the remaining rows.
void TsU_initialize_names()
{
    // The range-based loop takes its length from the array, so adding or removing a row needs no
    // count to be changed.
    for (const TsNameConstant &t_constant : kTsNameConstants)
    {
        // The new name goes into a local first and reaches the global only if the call reports
        // success. For the row of TsN_command_line, success stores the name made from "command
        // line" in that variable, while failure stores null whatever the call left in the local.
        // The release loop relies on that null.
        TsNameRef t_name = nullptr;
        *t_constant.name = TsNameCreateWithCString(t_constant.text, t_name) ? t_name : nullptr;
    }
}

// The counterpart of TsU_initialize_names, to be called when nothing uses the constants any more.
// It may be called again, or without any creation before it, since it then finds only null
// variables and releases nothing. Afterwards the names can be created anew.
void TsU_finalize_names()
{
    // Rows are taken from first to last, as at creation and not in reverse, so no name may depend
    // on a later one being released before it.
    for (const TsNameConstant &t_constant : kTsNameConstants)
    {
        // A null here comes from a creation that failed or never happened, and there is nothing to
        // release. The reset after the release keeps a second pass from deleting the same name
        // twice.
        if (*t_constant.name != nullptr)
            TsNameDelete(*t_constant.name);
        *t_constant.name = nullptr;
    }
}

// These words are C strings with static storage, not names: they have no rows in the table, are
// never released, and are valid even before the names are created. Neither the pointer nor the
// characters can be changed. A const at namespace scope is private to its source file in C++
// unless declared extern beforehand, so other files can link to these only through such a
// declaration.
const char *const Tsstackstring = "stack";
const char *const Tsaudiostring = "audioclip";
const char *const Tsvideostring = "videoclip";
const char *const Tsbackgroundstring = "background";
const char *const Tscardstring = "card";
const char *const Tsgroupstring = "group";
const char *const Tsbuttonstring = "button";
const char *const Tsscrollbarstring = "scrollbar";
const char *const Tsplayerstring = "player";
// The same letters as the text of TsN_image, but a different type: this is a character pointer and
// that is a TsNameRef, so one cannot be passed for the other. Tsplayerstring and TsN_player form
// the same kind of pair.
const char *const Tsimagestring = "image";
const char *const Tsgraphicstring = "graphic";
// In capitals, unlike the other type words, and matching the ending of "deleteEPS".
const char *const Tsepsstring = "EPS";
const char *const Tsmagnifierstring = "magnifier";
// The text is "colorPalette", longer than the variable suggests and with an inner capital, whereas
// "audioclip" and "videoclip" are written in lower case throughout.
const char *const Tscolorstring = "colorPalette";
const char *const Tsfieldstring = "field";
const char *const Tsnullstring = "";
