# Chunks: the sum of the third word of each line of a 100,000-line text,
# taken by index from its list of lines.
proc work {} {
    set t ""
    for {set i 1} {$i <= 100000} {incr i} {
        append t "alpha beta $i gamma\n"
    }
    set lines [split $t "\n"]
    set total 0
    for {set i 0} {$i < 100000} {incr i} {
        incr total [lindex [lindex $lines $i] 2]
    }
    return $total
}
puts [work]
