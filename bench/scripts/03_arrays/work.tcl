# Arrays: 100,000 inserts keyed by number, 100,000 reads, the keys and a
# numeric sort of them.
proc work {} {
    for {set i 1} {$i <= 100000} {incr i} {
        set a($i) $i
    }
    set total 0
    for {set i 1} {$i <= 100000} {incr i} {
        incr total $a($i)
    }
    set keys [lsort -integer [array names a]]
    return "$total,[llength $keys],[lindex $keys 0],[lindex $keys end]"
}
puts [work]
