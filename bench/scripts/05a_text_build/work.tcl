# Text building: 1,000,000 appends of a counter and a comma to a local.
proc work {} {
    set t ""
    for {set i 1} {$i <= 1000000} {incr i} {
        append t $i ,
    }
    return [string length $t]
}
puts [work]
