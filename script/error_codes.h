// Every error number of the script layer, in one place: the parse errors
// that go to Tsperror and the execution errors that go to Tseerror. Scripts
// and stored error texts see only the numbers, so a number never changes and
// each has exactly one name here; code uses the names, never a bare number.
// The two lists are numbered independently (parse 219 is not exec 219).

#ifndef TS_SCRIPT_ERROR_CODES_H
#define TS_SCRIPT_ERROR_CODES_H

#include <cstdint>

// Codes of parse errors (Tsperror) and of execution errors (Tseerror).
typedef uint16_t Parse_errors;
typedef uint16_t Exec_errors;

// [SECTION] Parse errors, by number

constexpr Parse_errors kTsParseErrorObject = 1;                   // an object's script does not parse (hint: the object)
constexpr Parse_errors kTsParseErrorConstantValue = 56;           // "constant": the value is no literal
constexpr Parse_errors kTsParseErrorConstantNoValue = 57;         // "constant": no "=" and value
constexpr Parse_errors kTsParseErrorExitBad = 97;                 // "exit": an unknown word after it
constexpr Parse_errors kTsParseErrorExitNoTop = 98;               // "exit to": nothing after "to"
constexpr Parse_errors kTsParseErrorBadChunk = 109;               // a chunk expression does not parse
constexpr Parse_errors kTsParseErrorBadFunction = 110;            // a built-in function call does not parse
constexpr Parse_errors kTsParseErrorNeedOperand = 112;            // an operator where an operand belongs
constexpr Parse_errors kTsParseErrorHasRight = 113;               // an operand after a complete operand
constexpr Parse_errors kTsParseErrorMissingOperand = 114;         // the expression ends after an operator
constexpr Parse_errors kTsParseErrorNoLeft = 115;                 // a binary operator with nothing on its left
constexpr Parse_errors kTsParseErrorOpenParen = 116;              // a "(" that is never closed
constexpr Parse_errors kTsParseErrorBadFactor = 117;              // a token that starts no operand
constexpr Parse_errors kTsParseErrorBadNumber = 118;              // a number literal out of range or malformed
constexpr Parse_errors kTsParseErrorBadInParen = 119;             // the expression inside "(" ")" fails
constexpr Parse_errors kTsParseErrorArgumentBadExpression = 122;  // an argument expression or parameter fails
constexpr Parse_errors kTsParseErrorArgumentNoOf = 123;           // "of" missing after "the"
constexpr Parse_errors kTsParseErrorArgumentNoLeftParen = 124;    // "(" missing
constexpr Parse_errors kTsParseErrorArgumentBadEnd = 125;         // more than seven, or no token after an argument
constexpr Parse_errors kTsParseErrorArgumentNoSeparator = 126;    // neither "," nor ")" after an argument
constexpr Parse_errors kTsParseErrorFunctionArguments = 143;      // a handler function call's arguments fail
constexpr Parse_errors kTsParseErrorGlobalName = 148;             // "global": the name is no fresh identifier
constexpr Parse_errors kTsParseErrorScriptScanner = 163;          // a script: a token cannot be read
constexpr Parse_errors kTsParseErrorScriptEol = 164;              // a script: no line end where one belongs
constexpr Parse_errors kTsParseErrorScriptHandler = 165;          // a script: a handler fails
constexpr Parse_errors kTsParseErrorHandlerBadStatement = 166;    // a handler: a statement fails
constexpr Parse_errors kTsParseErrorHandlerBadEnd = 167;          // a handler: "end" names another handler
constexpr Parse_errors kTsParseErrorHandlerBadEol = 168;          // a handler: no line end after a statement
constexpr Parse_errors kTsParseErrorHandlerBadName = 169;         // a handler: the name is no identifier
constexpr Parse_errors kTsParseErrorHandlerBadParam = 170;        // a handler: a parameter is no identifier
constexpr Parse_errors kTsParseErrorHandlerHeaderEnds = 171;      // a handler: the header line ends early
constexpr Parse_errors kTsParseErrorScriptDeclaration = 172;      // a script: a declaration outside handlers fails
constexpr Parse_errors kTsParseErrorHandlerNoEnd = 173;           // a handler: the script ends before "end"
constexpr Parse_errors kTsParseErrorHandlerEndAlone = 174;        // a handler: "end" without a name
constexpr Parse_errors kTsParseErrorHandlerNoName = 175;          // a handler: no name after the handler word
constexpr Parse_errors kTsParseErrorHandlerNotCommand = 176;      // a handler: a line that starts no statement
constexpr Parse_errors kTsParseErrorIfCondition = 184;            // "if": the condition fails
constexpr Parse_errors kTsParseErrorIfEol = 185;                  // "if": no line end where one belongs
constexpr Parse_errors kTsParseErrorIfStatement = 186;            // "if": a statement of a branch fails
constexpr Parse_errors kTsParseErrorIfScanner = 187;              // "if": a token cannot be read
constexpr Parse_errors kTsParseErrorIfNotStatement = 188;         // "if": a token that starts no statement
constexpr Parse_errors kTsParseErrorIfNoThen = 189;               // "if": a statement before any "then" part
constexpr Parse_errors kTsParseErrorIfEnd = 190;                  // "if": "end" without "if"
constexpr Parse_errors kTsParseErrorIsNoChunk = 203;              // "is among": no chunk word
constexpr Parse_errors kTsParseErrorIsNoValidation = 204;         // "is a": no type word
constexpr Parse_errors kTsParseErrorIsNothing = 205;              // "is": nothing after it
constexpr Parse_errors kTsParseErrorIsNoWord = 206;               // "is": an unknown word after it
constexpr Parse_errors kTsParseErrorLocalValue = 218;             // "local": the initial value is no literal
constexpr Parse_errors kTsParseErrorBadVariableName = 219;        // "local", "constant", "catch": a bad or second name
constexpr Parse_errors kTsParseErrorLocalExists = 220;            // "local": the name is declared already
constexpr Parse_errors kTsParseErrorNextNothing = 255;            // "next": nothing after it
constexpr Parse_errors kTsParseErrorNextBad = 256;                // "next": a word other than "repeat"
constexpr Parse_errors kTsParseErrorParameterBadExpression = 265; // a call argument does not parse
constexpr Parse_errors kTsParseErrorBadComment = 267;             // a block comment that is never closed
constexpr Parse_errors kTsParseErrorBadQuotes = 268;              // a line end or the end before the closing quote
constexpr Parse_errors kTsParseErrorPassBad = 269;                // "pass": no handler name
constexpr Parse_errors kTsParseErrorRepeatStatement = 319;        // "repeat": a statement of the body fails
constexpr Parse_errors kTsParseErrorRepeatForm = 320;             // "repeat": a bad or incomplete form
constexpr Parse_errors kTsParseErrorRepeatEol = 321;              // "repeat": no line end where one belongs
constexpr Parse_errors kTsParseErrorRepeatScanner = 322;          // "repeat": a token cannot be read
constexpr Parse_errors kTsParseErrorRepeatHeader = 323;           // "repeat": the header fails
constexpr Parse_errors kTsParseErrorRepeatNotStatement = 325;     // "repeat": a command word that starts no statement
constexpr Parse_errors kTsParseErrorRepeatNoEnd = 326;            // "repeat": the text ends, or a token cannot be read
constexpr Parse_errors kTsParseErrorRepeatWithEnd = 327;          // "repeat with": the end value fails
constexpr Parse_errors kTsParseErrorRepeatWithStart = 328;        // "repeat with": the start or step value fails
constexpr Parse_errors kTsParseErrorRepeatConstant = 330;         // "repeat with": the variable is a constant
constexpr Parse_errors kTsParseErrorRepeatDownTo = 331;           // "repeat with": "down" without "to"
constexpr Parse_errors kTsParseErrorRepeatNoEquals = 332;         // "repeat with": no "="
constexpr Parse_errors kTsParseErrorRepeatNoIn = 333;             // "repeat for each": no "in"
constexpr Parse_errors kTsParseErrorRepeatBadToken = 334;         // "repeat": a line that starts with no word
constexpr Parse_errors kTsParseErrorRepeatBadEquals = 335;        // "repeat with": a token other than "="
constexpr Parse_errors kTsParseErrorRepeatBadTo = 336;            // "repeat with": a word other than "to"
constexpr Parse_errors kTsParseErrorRepeatNoTo = 337;             // "repeat with": no "to"
constexpr Parse_errors kTsParseErrorRepeatNoVariable = 338;       // "repeat with", "for each": no variable
constexpr Parse_errors kTsParseErrorRepeatEnd = 339;              // "repeat": "end" without "repeat"
constexpr Parse_errors kTsParseErrorModifierBadTime = 392;        // the expression after "in" fails
constexpr Parse_errors kTsParseErrorModifierBadKey = 393;         // a word that is no modifier key
constexpr Parse_errors kTsParseErrorBadParameter = 394;           // a parameter fails, or a line end after ","
constexpr Parse_errors kTsParseErrorCommandArguments = 395;       // a handler command call's arguments fail
constexpr Parse_errors kTsParseErrorBadSeparator = 396;           // a token other than "," after a list item
constexpr Parse_errors kTsParseErrorModifierNoKey = 397;          // no token where a modifier should be
constexpr Parse_errors kTsParseErrorBadListEnd = 399;        // after a list item, a token cannot be read or is no "," or line end
constexpr Parse_errors kTsParseErrorSwitchCase = 409;        // "switch": a "case" fails, or a word that starts no statement
constexpr Parse_errors kTsParseErrorSwitchExpression = 410;  // "switch": the value expression fails
constexpr Parse_errors kTsParseErrorSwitchStatement = 411;   // "switch": a statement fails
constexpr Parse_errors kTsParseErrorSwitchScanner = 412;     // "switch": a token cannot be read
constexpr Parse_errors kTsParseErrorSwitchBadToken = 413;    // "switch": a line that starts with no word
constexpr Parse_errors kTsParseErrorSwitchEnd = 414;         // "switch": "end" without "switch"
constexpr Parse_errors kTsParseErrorThereNoExpression = 416; // "there is": the name expression fails
constexpr Parse_errors kTsParseErrorThereNoIs = 417;         // "there": no "is"
constexpr Parse_errors kTsParseErrorThereNoObject = 418;     // "there is": no resource kind
constexpr Parse_errors kTsParseErrorThrow = 419;             // "throw": the expression fails
constexpr Parse_errors kTsParseErrorTryStatement = 425;      // "try": a statement fails or a word starts none
constexpr Parse_errors kTsParseErrorTryScanner = 426;        // "try": a token cannot be read
constexpr Parse_errors kTsParseErrorTryBadToken = 427;       // "try": a line that starts with no word
constexpr Parse_errors kTsParseErrorTryEnd = 428;            // "try": "end" without "try", or the header line
constexpr Parse_errors kTsParseErrorTooManySubscripts = 442; // a variable with more subscripts than allowed
constexpr Parse_errors kTsParseErrorBadSubscriptEnd = 443;   // a subscript without its closing "]"
constexpr Parse_errors kTsParseErrorPassPrivate = 472;       // "pass" in a private handler
constexpr Parse_errors kTsParseErrorBeginsEndsWith = 473;    // "begins" or "ends" without "with"
constexpr Parse_errors kTsParseErrorHandlerDuplicateParam = 493; // a handler: a parameter named twice

// [SECTION] Execution errors, by number

constexpr Exec_errors kTsExecErrorRecursion = 2;               // the recursion limit is reached
constexpr Exec_errors kTsExecErrorAddArrays = 8;               // "+" of arrays, or of an array and a number
constexpr Exec_errors kTsExecErrorAndLeft = 14;                // "and": the left operand is no boolean
constexpr Exec_errors kTsExecErrorAndRight = 15;               // "and": the right operand is no boolean
constexpr Exec_errors kTsExecErrorBitAndLeft = 16;             // "bitand": the left operand is no integer
constexpr Exec_errors kTsExecErrorBitAndRight = 17;            // "bitand": the right operand is no integer
constexpr Exec_errors kTsExecErrorBaseConvertDestination = 39; // baseconvert: destination base not in 2..36
constexpr Exec_errors kTsExecErrorBaseConvertSource = 41;      // baseconvert: source base not in 2..36
constexpr Exec_errors kTsExecErrorBaseConvertDigits = 42;      // baseconvert: a digit not of the source base
constexpr Exec_errors kTsExecErrorConcatSpaceLeft = 116;       // "&&": the left operand
constexpr Exec_errors kTsExecErrorConcatSpaceRight = 117;      // "&&": the right operand
constexpr Exec_errors kTsExecErrorConcatLeft = 118;            // "&" and item joins: the left operand
constexpr Exec_errors kTsExecErrorConcatRight = 119;           // "&" and item joins: the right operand
constexpr Exec_errors kTsExecErrorContainsLeft = 120;          // "contains": the left operand
constexpr Exec_errors kTsExecErrorContainsRight = 121;         // "contains": the right operand
constexpr Exec_errors kTsExecErrorDivArrays = 147;             // "div" of arrays, or of an array and a number
constexpr Exec_errors kTsExecErrorDivLeft = 155;               // "div": the left operand
constexpr Exec_errors kTsExecErrorDivRight = 156;              // "div": the right operand
constexpr Exec_errors kTsExecErrorDivMixed = 157;              // "div": a number on the left of an array
constexpr Exec_errors kTsExecErrorDivRange = 158;              // "div": the result is out of range
constexpr Exec_errors kTsExecErrorDivZero = 159;               // "div" by zero
constexpr Exec_errors kTsExecErrorDoAborted = 160;             // "do": the abort key stopped the text
constexpr Exec_errors kTsExecErrorDoStatement = 161;           // "do": a statement of the text fails
constexpr Exec_errors kTsExecErrorDoFailed = 162;              // "do": the text cannot be run
constexpr Exec_errors kTsExecErrorDoEol = 165;                 // "do": no line end where one belongs
constexpr Exec_errors kTsExecErrorDoNotIdentifier = 166;       // "do": a line starts with no word
constexpr Exec_errors kTsExecErrorDoNotStatement = 167;        // "do": a line that starts no statement
constexpr Exec_errors kTsExecErrorCompareLeft = 198;           // a comparison: the left operand
constexpr Exec_errors kTsExecErrorCompareRight = 199;          // a comparison: the right operand
constexpr Exec_errors kTsExecErrorFunctionCall = 219;          // a handler function call fails or finds no handler
constexpr Exec_errors kTsExecErrorFunctionArgument = 220;      // a handler function call: an argument fails
constexpr Exec_errors kTsExecErrorDashTooLong = 233;           // the dashes: too many entries
constexpr Exec_errors kTsExecErrorGrouping = 239;              // "(": the inner expression fails or is missing
constexpr Exec_errors kTsExecErrorCallAbort = 240;             // the abort key at a handler call
constexpr Exec_errors kTsExecErrorHandlerStatement = 241;      // a handler: a statement fails (hint: the handler)
constexpr Exec_errors kTsExecErrorHandlerBinding = 242;        // a handler: the arguments cannot be bound
constexpr Exec_errors kTsExecErrorIfCondition = 252;           // "if": the condition fails
constexpr Exec_errors kTsExecErrorIfStatements = 253;          // "if": a statement of a branch fails
constexpr Exec_errors kTsExecErrorIsLeft = 268;                // "is" forms: the left (or only) operand
constexpr Exec_errors kTsExecErrorIsRight = 269;               // "is" forms: the right operand
constexpr Exec_errors kTsExecErrorSubtractArrays = 311;        // "-" of arrays, or of an array and a number
constexpr Exec_errors kTsExecErrorMinusLeft = 312;             // "-": the left operand
constexpr Exec_errors kTsExecErrorMinusRight = 313;            // "-": the right operand
constexpr Exec_errors kTsExecErrorMinusMixed = 314;            // "-": a number on the left of an array
constexpr Exec_errors kTsExecErrorSubtractRange = 315;         // "-": the result is out of range
constexpr Exec_errors kTsExecErrorModLeft = 318;               // "mod": the left operand
constexpr Exec_errors kTsExecErrorModRight = 319;              // "mod": the right operand
constexpr Exec_errors kTsExecErrorModMixed = 320;              // "mod": a number on the left of an array
constexpr Exec_errors kTsExecErrorModRange = 321;              // "mod": the result is out of range
constexpr Exec_errors kTsExecErrorModZero = 322;               // "mod" by zero
constexpr Exec_errors kTsExecErrorMultiplyArrays = 332;        // "*" of arrays, or of an array and a number
constexpr Exec_errors kTsExecErrorNotOperand = 339;            // "not": the operand is no boolean
constexpr Exec_errors kTsExecErrorBitNotOperand = 340;         // "bitnot": the operand is no integer
constexpr Exec_errors kTsExecErrorNoGetProperty = 348;         // an object has no such property to read
constexpr Exec_errors kTsExecErrorObject = 353;                // a handler of an object fails (hint: the object)
constexpr Exec_errors kTsExecErrorNoSetProperty = 361;         // an object has no such property to set
constexpr Exec_errors kTsExecErrorOrLeft = 370;                // "or": the left operand is no boolean
constexpr Exec_errors kTsExecErrorOrRight = 371;               // "or": the right operand is no boolean
constexpr Exec_errors kTsExecErrorBitOrLeft = 372;             // "bitor": the left operand
constexpr Exec_errors kTsExecErrorBitOrRight = 373;            // "bitor": the right operand
constexpr Exec_errors kTsExecErrorOverArrays = 374;            // "/" of arrays, or of an array and a number
constexpr Exec_errors kTsExecErrorOverLeft = 375;              // "/": the left operand
constexpr Exec_errors kTsExecErrorOverRight = 376;             // "/": the right operand
constexpr Exec_errors kTsExecErrorOverMixed = 377;             // "/": a number on the left of an array
constexpr Exec_errors kTsExecErrorOverRange = 378;             // "/": the result is out of range
constexpr Exec_errors kTsExecErrorOverZero = 379;              // "/" by zero
constexpr Exec_errors kTsExecErrorPassedValue = 380;           // a parameter's argument or a return value fails
constexpr Exec_errors kTsExecErrorPlusLeft = 394;              // "+": the left operand
constexpr Exec_errors kTsExecErrorPlusRight = 395;             // "+": the right operand
constexpr Exec_errors kTsExecErrorAddRange = 396;              // "+" or "*": the result is out of range
constexpr Exec_errors kTsExecErrorPowerLeft = 400;             // "^": the left operand
constexpr Exec_errors kTsExecErrorPowerRight = 401;            // "^": the right operand
constexpr Exec_errors kTsExecErrorPowerRange = 402;            // "^": the result is out of range
constexpr Exec_errors kTsExecErrorNoBrushImage = 445;          // the brush: no such image
constexpr Exec_errors kTsExecErrorNoBrushPattern = 447;        // the brush pattern: no such image
constexpr Exec_errors kTsExecErrorNoCursorImage = 451;         // the cursor: no such image
constexpr Exec_errors kTsExecErrorNoDefaultStack = 454;        // the default stack: no such stack
constexpr Exec_errors kTsExecErrorNoMenubarGroup = 455;        // the menubar: no such group
constexpr Exec_errors kTsExecErrorNoPenPattern = 459;          // the pen pattern: no such image
constexpr Exec_errors kTsExecErrorRepeatAbort = 488;           // "repeat": the abort key stopped the loop
constexpr Exec_errors kTsExecErrorRepeatCount = 489;           // "repeat for", "for each": the count or container fails
constexpr Exec_errors kTsExecErrorRepeatStatements = 490;      // "repeat": a statement of the body fails
constexpr Exec_errors kTsExecErrorRepeatCondition = 491;       // "repeat while", "until": the condition fails
constexpr Exec_errors kTsExecErrorRepeatWithStart = 494;       // "repeat with": the start or end value fails
constexpr Exec_errors kTsExecErrorRepeatWithStep = 495;        // "repeat with": the step fails or is zero
constexpr Exec_errors kTsExecErrorRepeatWithVariable = 496;    // "repeat with": the variable cannot be set
constexpr Exec_errors kTsExecErrorCommandArgument = 572;       // a handler command call: an argument fails
constexpr Exec_errors kTsExecErrorCommandHandler = 573;        // a handler command call fails
constexpr Exec_errors kTsExecErrorSwitchValue = 585;           // "switch": the value fails
constexpr Exec_errors kTsExecErrorSwitchCase = 586;            // "switch": a "case" value fails
constexpr Exec_errors kTsExecErrorSwitchStatements = 587;      // "switch": a statement fails
constexpr Exec_errors kTsExecErrorThereIsName = 591;           // "there is": the name fails
constexpr Exec_errors kTsExecErrorThrow = 592;                 // "throw": the value fails
constexpr Exec_errors kTsExecErrorModArrays = 593;             // "mod" of arrays, or of an array and a number
constexpr Exec_errors kTsExecErrorTimesLeft = 594;             // "*": the left operand
constexpr Exec_errors kTsExecErrorTimesRight = 595;            // "*": the right operand
constexpr Exec_errors kTsExecErrorTry = 603;                   // "try": a statement fails
constexpr Exec_errors kTsExecErrorValueEvaluation = 618;       // value(): the text fails in the object's context
constexpr Exec_errors kTsExecErrorBadSubscript = 620;          // a variable's subscript fails
constexpr Exec_errors kTsExecErrorBitXorLeft = 630;            // "bitxor": the left operand
constexpr Exec_errors kTsExecErrorBitXorRight = 631;           // "bitxor": the right operand
constexpr Exec_errors kTsExecErrorWrapArrays = 642;            // "wrap" of arrays, or of an array and a number
constexpr Exec_errors kTsExecErrorWrapLeft = 643;              // "wrap": the left operand
constexpr Exec_errors kTsExecErrorWrapRight = 644;             // "wrap": the right operand
constexpr Exec_errors kTsExecErrorWrapMixed = 645;             // "wrap": a number on the left of an array
constexpr Exec_errors kTsExecErrorWrapRange = 646;             // "wrap": the result is out of range
constexpr Exec_errors kTsExecErrorWrapZero = 647;              // "wrap" by zero
constexpr Exec_errors kTsExecErrorBeginsEndsRight = 648;       // "begins with", "ends with": the right operand
constexpr Exec_errors kTsExecErrorBeginsEndsLeft = 649;        // "begins with", "ends with": the left operand
constexpr Exec_errors kTsExecErrorSecureDisk = 679;            // secure mode bars file access
constexpr Exec_errors kTsExecErrorSecureNetwork = 680;         // secure mode bars network access
constexpr Exec_errors kTsExecErrorSecureProcess = 681;         // secure mode bars processes
constexpr Exec_errors kTsExecErrorSecurePrinter = 684;         // secure mode bars printing
constexpr Exec_errors kTsExecErrorSecurePrivacy = 685;         // secure mode bars private data
constexpr Exec_errors kTsExecErrorSecureAppleScript = 696;     // secure mode bars the alternate script language
constexpr Exec_errors kTsExecErrorSecureDoAlternate = 697;     // secure mode bars "do as"
constexpr Exec_errors kTsExecErrorProcessType = 699;           // the process type cannot change
constexpr Exec_errors kTsExecErrorBadNetworkInterface = 742;   // the default network interface: no such address
constexpr Exec_errors kTsExecErrorEval = 833;                  // "eval" of a text fails
constexpr Exec_errors kTsExecErrorPixelScaleNotPositive = 844; // the pixel scale: not above zero
constexpr Exec_errors kTsExecErrorPixelScaleFixed = 846;       // the pixel scale cannot change here
constexpr Exec_errors kTsExecErrorPixelScalingFixed = 847;     // pixel scaling cannot change here

#endif
