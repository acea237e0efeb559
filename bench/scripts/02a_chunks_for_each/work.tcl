# Chunks: the sum of the third word of each line of a 100,000-line text,
# walking the lines.
proc work {} {
    set t ""
    for {set i 1} {$i <= 100000} {incr i} {
        append t "alpha beta $i gamma\n"
    }
    set total 0
    foreach line [split [string trimright $t "\n"] "\n"] {
        incr total [lindex $line 2]
    }
    return $total
}
puts [work]
