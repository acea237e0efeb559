# Unicode text search: ten caseless searches (lower case and string first)
# for an absent word in a text of about 1,000,000 characters, one CJK
# character a line.
proc work {} {
    set t ""
    for {set i 1} {$i <= 21739} {incr i} {
        append t "The Quick Brown Fox jumps over the lazy dog [format %c [expr {19968 + $i % 500}]]\n"
    }
    for {set n 0} {$n < 10} {incr n} {
        set found [expr {[string first [string tolower zebra] [string tolower $t]] + 1}]
    }
    return "$found,[string length $t]"
}
puts [work]
