// The output-enum macro stops with a panic on input it cannot take: no group
// first, and more than 64 branches.

mod no_group {
    quova::select_priv_declare_output_enum!(_ (_ _));
}

mod empty {
    quova::select_priv_declare_output_enum!();
}

mod too_many_branches {
    quova::select_priv_declare_output_enum!((
        _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _
        _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _
        _
    ));
}

fn main() {}
