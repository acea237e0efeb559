// The codes of the keyword sub-tables: one enum per table, a value per code,
// named after one of its words (the comment lists the others). The statement
// that reads a sub-table gives its codes their meaning; a few tables also
// hold rows of other kinds (prepositions, tools, handler words), whose codes
// are the enums of those kinds.

#ifndef TS_SCRIPT_KEYWORD_CODES_H
#define TS_SCRIPT_KEYWORD_CODES_H

#include <cstdint>

// accept_table: accept.
enum TsAcceptWord : uint16_t
{
    kTsAcceptWordPort = 0,                   // connections, on, port
    kTsAcceptWordDatagram = 1,               // datagram, datagrams
    kTsAcceptWordSecure = 2,
};

// ae_table: the Apple event forms of send and request.
enum TsAeWord : uint16_t
{
    kTsAeWordAppleEvent = 1,                 // ae, appleevent
    kTsAeWordClass = 2,
    kTsAeWordData = 3,
    kTsAeWordId = 4,
    kTsAeWordReturnId = 6,
    kTsAeWordSender = 7,
};

// ask_table: ask and answer.
enum TsAskWord : uint16_t
{
    kTsAskWordPlain = 0,
    kTsAskWordClear = 1,
    kTsAskWordColor = 2,
    kTsAskWordEffect = 3,
    kTsAskWordError = 4,
    kTsAskWordFile = 5,
    kTsAskWordFolder = 6,                    // directory, folder
    kTsAskWordInformation = 7,               // info, information
    kTsAskWordPassword = 8,
    kTsAskWordPrinter = 9,
    kTsAskWordProcess = 10,                  // application, process, program
    kTsAskWordQuestion = 11,
    kTsAskWordRecord = 12,
    kTsAskWordTitled = 13,
    kTsAskWordWarning = 14,
    kTsAskWordSheet = 15,
    kTsAskWordFiles = 16,
    kTsAskWordTypes = 17,
    kTsAskWordPage = 19,
    kTsAskWordSetup = 20,
    kTsAskWordHint = 22,
};

// convert_table: convert (date and time forms).
enum TsConvertWord : uint16_t
{
    kTsConvertWordShort = 1,
    kTsConvertWordAbbreviated = 2,           // abbr, abbrev, abbreviated
    kTsConvertWordLong = 3,                  // detailed, long
    kTsConvertWordInternet = 4,
    kTsConvertWordSeconds = 5,               // seconds, secs
    kTsConvertWordDateItems = 6,
    kTsConvertWordTime = 7,
    kTsConvertWordDate = 11,
    kTsConvertWordEnglish = 1000,
    kTsConvertWordSystem = 2000,
};

// encryption_table: encrypt and decrypt.
enum TsEncryptionWord : uint16_t
{
    kTsEncryptionWordBit = 0,
    kTsEncryptionWordIv = 1,
    kTsEncryptionWordKey = 2,
    kTsEncryptionWordPassword = 3,
    kTsEncryptionWordSalt = 4,
    kTsEncryptionWordUsing = 5,
    kTsEncryptionWordCert = 6,
    kTsEncryptionWordPrivateKey = 7,
    kTsEncryptionWordPublicKey = 8,
    kTsEncryptionWordRsa = 9,
    kTsEncryptionWordPublic = 10,
    kTsEncryptionWordPrivate = 11,
    kTsEncryptionWordPassphrase = 12,
};

// exit_table: exit.
enum TsExitWord : uint16_t
{
    kTsExitWordTop = 1,                      // hypercard, supercard, tessarin, top
    kTsExitWordRepeat = 2,
    kTsExitWordSwitch = 3,
    kTsExitWordTo = 4,
};

// export_table: export and import (formats).
enum TsExportWord : uint16_t
{
    kTsExportWordAudioClip = 1,              // ac, audioclip
    kTsExportWordDisplay = 2,
    kTsExportWordEps = 3,
    kTsExportWordGif = 4,
    kTsExportWordJpeg = 5,
    kTsExportWordPaint = 6,                  // mask, paint, pbm, pgm, pnm, ppm
    kTsExportWordPng = 7,
    kTsExportWordSnapshot = 8,
    kTsExportWordStack = 9,
    kTsExportWordVideoClip = 10,             // flc, fli, vc, videoclip
    kTsExportWordXbm = 11,
    kTsExportWordXwd = 12,
    kTsExportWordAiff = 13,
    kTsExportWordWave = 14,
    kTsExportWordUlaw = 15,
    kTsExportWordRaw = 17,
    kTsExportWordArgb = 18,
    kTsExportWordAbgr = 19,
    kTsExportWordRgba = 20,
    kTsExportWordBgra = 21,
    kTsExportWordBmp = 27,
};

// find_table: find (forms).
enum TsFindWord : uint16_t
{
    kTsFindWordNormal = 1,
    kTsFindWordWhole = 2,
    kTsFindWordWord = 3,                     // word, words
    kTsFindWordCharacters = 4,               // characters, chars
    kTsFindWordString = 5,
};

// flip_table: flip.
enum TsFlipWord : uint16_t
{
    kTsFlipWordHorizontal = 1,               // horizontal, left, right
    kTsFlipWordVertical = 2,                 // down, up, vertical
};

// go_table: go (directions).
enum TsGoWord : uint16_t
{
    kTsGoWordStart = 1,
    kTsGoWordBack = 2,                       // back, backward
    kTsGoWordForward = 3,                    // forth, forward
    kTsGoWordFinish = 4,
    kTsGoWordHome = 5,
    kTsGoWordHelp = 7,
    kTsGoWordRecent = 9,
};

// insert_table: insert script.
enum TsInsertWord : uint16_t
{
    kTsInsertWordBack = 0,
    kTsInsertWordFront = 1,
};

// lock_table: lock and unlock.
enum TsLockWord : uint16_t
{
    kTsLockWordColormap = 1,
    kTsLockWordCursor = 2,
    kTsLockWordErrorDialogs = 3,             // dialog, dialogs, error
    kTsLockWordMenus = 4,
    kTsLockWordMessages = 5,
    kTsLockWordMoves = 6,
    kTsLockWordRecent = 7,
    kTsLockWordScreen = 8,
};

// mark_table: mark and unmark.
enum TsMarkWord : uint16_t
{
    kTsMarkWordAll = 1,
    kTsMarkWordBy = 2,
    kTsMarkWordCards = 3,                    // cards, cds
    kTsMarkWordFinding = 4,
    kTsMarkWordWhere = 5,
};

// mode_table: open (modes).
enum TsModeWord : uint16_t
{
    kTsModeWordAppend = 0,                   // append, appending
    kTsModeWordNeither = 1,
    kTsModeWordRead = 3,                     // read, reading
    kTsModeWordWrite = 4,                    // write, writing
    kTsModeWordUpdate = 5,                   // update, updating
    kTsModeWordText = 6,
    kTsModeWordBinary = 7,
};

// move_table: move.
enum TsMoveWord : uint16_t
{
    kTsMoveWordMessages = 1,
    kTsMoveWordWaiting = 2,
};

// open_table: open, close, read and write (kinds).
enum TsOpenWord : uint16_t
{
    kTsOpenWordFolder = 1,                   // directory, folder
    kTsOpenWordDriver = 2,
    kTsOpenWordFile = 3,
    kTsOpenWordPrinting = 5,
    kTsOpenWordProcess = 6,
    kTsOpenWordSocket = 7,
    kTsOpenWordStandardError = 8,            // standarderror, stderr
    kTsOpenWordStandardInput = 9,            // standardinput, stdin
    kTsOpenWordStandardOutput = 10,          // standardoutput, stdout
};

// play_table: play.
enum TsPlayWord : uint16_t
{
    kTsPlayWordAudioClip = 1,                // ac, audioclip
    kTsPlayWordBack = 2,
    kTsPlayWordForward = 3,
    kTsPlayWordLooping = 4,
    kTsPlayWordOptions = 5,
    kTsPlayWordPause = 6,
    kTsPlayWordPlayer = 7,
    kTsPlayWordResume = 8,
    kTsPlayWordStep = 9,
    kTsPlayWordStop = 10,
    kTsPlayWordTempo = 11,
    kTsPlayWordVideoClip = 12,               // vc, videoclip
    kTsPlayWordVideo = 13,
};

// record_table: record (qualities).
enum TsRecordWord : uint16_t
{
    kTsRecordWordBest = 0,
    kTsRecordWordBetter = 1,
    kTsRecordWordGood = 2,
    kTsRecordWordPause = 3,
    kTsRecordWordQuality = 4,
    kTsRecordWordResume = 5,
    kTsRecordWordSound = 6,
};

// repeat_table: repeat and the "with" of begins and ends.
enum TsRepeatWord : uint16_t
{
    kTsRepeatWordEach = 1,
    kTsRepeatWordFor = 2,
    kTsRepeatWordForever = 3,
    kTsRepeatWordStep = 4,
    kTsRepeatWordUntil = 5,
    kTsRepeatWordWhile = 6,
    kTsRepeatWordWith = 7,
};

// reset_table: reset.
enum TsResetWord : uint16_t
{
    kTsResetWordCursors = 1,
    kTsResetWordPaint = 2,
    kTsResetWordPrinting = 3,
    kTsResetWordTemplateAudioClip = 4,
    kTsResetWordTemplateButton = 5,
    kTsResetWordTemplateCard = 6,
    kTsResetWordTemplateEPS = 7,
    kTsResetWordTemplateField = 8,
    kTsResetWordTemplateGraphic = 9,
    kTsResetWordTemplateGroup = 10,
    kTsResetWordTemplateImage = 11,
    kTsResetWordTemplatePlayer = 12,
    kTsResetWordTemplateScrollbar = 13,
    kTsResetWordTemplateStack = 14,
    kTsResetWordTemplateVideoClip = 15,
};

// show_table: show and hide.
enum TsShowWord : uint16_t
{
    kTsShowWordAll = 1,
    kTsShowWordBackground = 3,               // background, bg, bkgnd
    kTsShowWordBreak = 4,                    // break, page
    kTsShowWordCards = 5,                    // card, cards, cd, cds
    kTsShowWordGroups = 6,
    kTsShowWordMarked = 7,
    kTsShowWordMenuBar = 8,
    kTsShowWordMessage = 9,                  // box, message, msg
    kTsShowWordTool = 10,                    // pattern, tool
    kTsShowWordPicture = 11,
    kTsShowWordTaskBar = 12,
    kTsShowWordTitleBar = 13,
    kTsShowWordWindow = 14,
};

// sort_table: sort.
enum TsSortWord : uint16_t
{
    kTsSortWordIn = 1,                       // in, of
    kTsSortWordBy = 2,
    kTsSortWordLines = 3,
    kTsSortWordItems = 4,
    kTsSortWordMarked = 5,
    kTsSortWordCards = 6,                    // cards, cds
    kTsSortWordText = 7,
    kTsSortWordBinary = 8,
    kTsSortWordNumeric = 9,
    kTsSortWordInternational = 10,
    kTsSortWordDateTime = 11,
    kTsSortWordAscending = 12,
    kTsSortWordDescending = 13,
};

// ssl_table: the certificate words of a secure socket.
enum TsSslWord : uint16_t
{
    kTsSslWordCertificate = 1,
    kTsSslWordVerification = 2,
};

// start_table: start and stop.
enum TsStartWord : uint16_t
{
    kTsStartWordDrag = 1,
    kTsStartWordEditing = 2,
    kTsStartWordMoving = 3,
    kTsStartWordPlayer = 4,                  // me, player
    kTsStartWordPlaying = 5,
    kTsStartWordRecording = 6,
    kTsStartWordSession = 7,
    kTsStartWordUsing = 8,                   // library, using
};

// sugar_table: several statements (filler and option words).
enum TsSugarWord : uint16_t
{
    kTsSugarWordNothing = 1,
    kTsSugarWordBrowser = 2,
    kTsSugarWordStandard = 3,
    kTsSugarWordOptimized = 4,
    kTsSugarWordOptions = 5,
    kTsSugarWordAnchor = 6,
    kTsSugarWordLink = 7,
    kTsSugarWordElevated = 9,
    kTsSugarWordBookmark = 10,
    kTsSugarWordLevel = 11,
    kTsSugarWordEffects = 12,
    kTsSugarWordUnicode = 13,
    kTsSugarWordUrl = 14,
    kTsSugarWordInitially = 15,
    kTsSugarWordOpen = 16,
    kTsSugarWordClosed = 17,
    kTsSugarWordCaller = 18,
    kTsSugarWordString = 19,
    kTsSugarWordPattern = 20,
    kTsSugarWordRegex = 21,
    kTsSugarWordWildcard = 22,
    kTsSugarWordMatching = 23,
    kTsSugarWordRecursively = 24,
    kTsSugarWordFont = 25,
    kTsSugarWordGlobally = 26,
    kTsSugarWordFile = 27,
    kTsSugarWordTrue = 28,
    kTsSugarWordFalse = 29,
    kTsSugarWordSuccess = 30,
    kTsSugarWordFailure = 31,
    kTsSugarWordOnly = 32,
    kTsSugarWordHost = 33,
};

// there_table: "there is".
enum TsThereWord : uint16_t
{
    kTsThereWordFolder = 1,                  // directory, folder
    kTsThereWordFile = 2,
    kTsThereWordProcess = 3,
    kTsThereWordUrl = 4,
};

// unit_table: read and write (file units).
enum TsUnitWord : uint16_t
{
    kTsUnitWordByte = 1,                     // byte, bytes
    kTsUnitWordCharacter = 2,                // char, character, characters, chars
    kTsUnitWordCodePoint = 3,                // codepoint, codepoints
    kTsUnitWordCodeUnit = 4,                 // codeunit, codeunits
    kTsUnitWordInt1 = 5,                     // int1, int1s
    kTsUnitWordInt2 = 6,                     // int2, int2s
    kTsUnitWordInt4 = 7,                     // int4, int4s
    kTsUnitWordInt8 = 8,                     // int8, int8s
    kTsUnitWordItem = 9,                     // item, items
    kTsUnitWordLine = 10,                    // line, lines
    kTsUnitWordParagraph = 11,               // paragraph, paragraphs
    kTsUnitWordReal4 = 12,                   // real4, real4s
    kTsUnitWordReal8 = 13,                   // real8, real8s
    kTsUnitWordToken = 14,                   // token, tokens
    kTsUnitWordSentence = 15,                // sentence, sentences
    kTsUnitWordWord = 16,                    // segment, segments, word, words
    kTsUnitWordTrueWord = 17,                // trueword, truewords
    kTsUnitWordUInt1 = 18,                   // uint1, uint1s
    kTsUnitWordUInt2 = 19,                   // uint2, uint2s
    kTsUnitWordUInt4 = 20,                   // uint4, uint4s
    kTsUnitWordUInt8 = 21,                   // uint8, uint8s
    kTsUnitWordElement = 22,
    kTsUnitWordKey = 23,
};

// validation_table: "is a" and "is among".
enum TsValidationWord : uint16_t
{
    kTsValidationWordA = 0,                  // a, an
    kTsValidationWordAmong = 1,
    kTsValidationWordColor = 2,
    kTsValidationWordDate = 3,
    kTsValidationWordInteger = 4,
    kTsValidationWordBoolean = 5,            // boolean, logical
    kTsValidationWordNumber = 6,
    kTsValidationWordPoint = 7,
    kTsValidationWordRectangle = 8,          // rect, rectangle
    kTsValidationWordArray = 9,
    kTsValidationWordAscii = 10,
};

// visual_table: visual effects.
enum TsVisualWord : uint16_t
{
    kTsVisualWordEffect = 1,
    kTsVisualWordClose = 3,
    kTsVisualWordOpen = 4,
    kTsVisualWordIn = 5,
    kTsVisualWordOut = 6,
    kTsVisualWordDown = 7,
    kTsVisualWordLeft = 8,
    kTsVisualWordRight = 9,
    kTsVisualWordUp = 10,
    kTsVisualWordBottom = 11,
    kTsVisualWordCenter = 12,
    kTsVisualWordTop = 13,
    kTsVisualWordBarn = 14,
    kTsVisualWordDoor = 15,
    kTsVisualWordCheckerboard = 16,
    kTsVisualWordDissolve = 17,
    kTsVisualWordIris = 18,
    kTsVisualWordPlain = 19,
    kTsVisualWordPush = 20,
    kTsVisualWordReveal = 21,
    kTsVisualWordScroll = 22,
    kTsVisualWordShrink = 23,
    kTsVisualWordStretch = 24,
    kTsVisualWordVenetian = 25,
    kTsVisualWordBlinds = 26,
    kTsVisualWordWipe = 27,
    kTsVisualWordZoom = 28,
    kTsVisualWordVery = 29,
    kTsVisualWordSlow = 31,                  // slow, slowly
    kTsVisualWordNormal = 32,
    kTsVisualWordFast = 33,
    kTsVisualWordTo = 35,
    kTsVisualWordFrom = 36,
    kTsVisualWordBlack = 37,
    kTsVisualWordCard = 38,
    kTsVisualWordGray = 39,                  // gray, grey
    kTsVisualWordInverse = 40,
    kTsVisualWordWhite = 41,
    kTsVisualWordWith = 42,
    kTsVisualWordSound = 43,
    kTsVisualWordOption = 45,
    kTsVisualWordCurl = 47,
    kTsVisualWordFlip = 48,
};

// server_table: put (server forms).
enum TsServerWord : uint16_t
{
    kTsServerWordNew = 3,
    kTsServerWordUnicode = 4,
    kTsServerWordSecure = 5,
    kTsServerWordHttpOnly = 6,
};

#endif
